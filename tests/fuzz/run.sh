#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build/fuzz) and runs them all side by side, each for
# SECONDS seconds (default 5) on its seed corpus in tests/fuzz/corpus/<target>/.
#   tests/fuzz/run.sh            the short run that ./test makes
#   tests/fuzz/run.sh 1800       a longer run: half an hour each
#   tests/fuzz/run.sh 60 util    some targets only
# What a run finds stays in build/fuzz/corpus/<target>/ (inputs of new coverage) and
# build/fuzz/crashes/ (inputs that failed); the seed corpus is only read.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-5}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(util profile integer_key scan_line sheet_line)
build=$root/build/fuzz

echo "==> Building the fuzz targets (build/fuzz)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTOR_FUZZ=ON -DVANTOR_SANITIZE=ON -DVANTOR_BUILD_UI=OFF -DVANTOR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz

echo "==> Fuzzing ${targets[*]} for ${seconds}s each"
mkdir -p "$build/crashes" "$build/logs"
# Scratch files of the targets, in RAM where there is some.
shm=/dev/shm
[ -w "$shm" ] || shm=${TMPDIR:-/tmp}
VANTOR_FUZZ_DIR=$(mktemp -d "$shm/vantor-fuzz.XXXXXX")
export VANTOR_FUZZ_DIR
trap 'rm -rf "$VANTOR_FUZZ_DIR"' EXIT
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$build/corpus/$t"
    "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -max_len=4096 -artifact_prefix="$build/crashes/$t-" -print_final_stats=1 \
        "$build/corpus/$t" "$root/tests/fuzz/corpus/$t" >"$build/logs/$t.log" 2>&1 &
    pids+=($!)
done
failed=()
for i in "${!targets[@]}"; do
    wait "${pids[$i]}" || failed+=("${targets[$i]}")
done
for t in "${targets[@]}"; do
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log")
    echo "    $t: ${runs:-?} inputs"
done
if [ ${#failed[@]} -gt 0 ]; then
    for t in "${failed[@]}"; do
        echo "==> fuzz_$t failed; the end of build/fuzz/logs/$t.log:" >&2
        tail -n 40 "$build/logs/$t.log" >&2
    done
    exit 1
fi
echo "==> No fuzz target failed."
