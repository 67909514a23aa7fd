# Sourced by the bench scripts: share_fs in the foreground, ended by its id. share_pid and
# share_mnt name the mounted share; the caller's EXIT trap calls share_unmount.

share_pid=
share_mnt=
# share_mount SHARE_FS TREE MOUNTPOINT [OPTION...]: fails, saying why, when share_fs or
# /dev/fuse is missing or the share does not mount within 5 s.
share_mount() {
    local share_fs=$1 tree=$2
    share_mnt=$3
    shift 3
    if [ ! -x "$share_fs" ] || [ ! -c /dev/fuse ]; then
        echo "no $share_fs or no /dev/fuse" >&2
        return 1
    fi
    mkdir -p "$share_mnt"
    "$share_fs" "$tree" "$share_mnt" -f "$@" 2>/dev/null &
    share_pid=$!
    for _ in $(seq 100); do
        mountpoint -q "$share_mnt" && return 0
        sleep 0.05
    done
    mountpoint -q "$share_mnt" || { echo "share_fs did not mount" >&2; return 1; }
}

share_unmount() {
    [ -n "$share_pid" ] || return 0
    kill "$share_pid" 2>/dev/null || true
    wait "$share_pid" 2>/dev/null || true
    fusermount3 -u "$share_mnt" 2>/dev/null || true
    share_pid=
}
