#!/usr/bin/env python3
"""Builds the benchmark trees, the same ones for the same seed on every machine.

    gen_tree.py [--seed N] [--force] OUT

OUT/main   ~300,000 entries: 20,000 directories nested up to eight levels, ~0.3% of the names
           in .mkv (mixed case), a few sparse files over 4 GiB
OUT/wide   one directory of 200,000 files
OUT/chain  2,000 directories nested in one line, one file in each
OUT/share  ~9,000 entries: 700 directories up to six levels deep, for the share benchmark
OUT/small  ~5,000 entries shaped like a source checkout: 450 small directories up to seven
           levels deep, a few hundred files in the largest, a handful of .mkv test clips

Every .mkv file is sparse and larger than 10 Mo, so that vantor-liste's default size limit
leaves none out and every tool lists the same files. Other files are empty: only the sizes of
matching names are ever looked up. A tree whose stamp matches is left as it is.
"""

import argparse
import json
import os
import random
import shutil
import sys

VERSION = 1  # bump when the shape of a tree changes

WORDS = [
    "film", "serie", "episode", "saison", "bonus", "making-of", "concert", "voyage", "vacances",
    "famille", "documentaire", "anime", "trailer", "extrait", "archive", "copie", "final",
    "Été", "Noël", "château", "forêt", "théâtre", "à voir", "déjà vu", "Zoé", "Œuvre",
]
# Extensions of the other files, weighted roughly as a video disk holds them.
OTHER_EXTENSIONS = [
    (".jpg", 20), (".srt", 12), (".nfo", 10), (".txt", 8), (".mp4", 8), (".avi", 6),
    (".VOB", 5), (".IFO", 3), (".BUP", 3), (".png", 4), (".mp3", 4), (".sub", 3),
    (".idx", 2), (".part", 2), (".xml", 2), ("", 4), (".tar.gz", 1), (".Mkv.bak", 1),
]
MKV_CASES = [".mkv", ".MKV", ".Mkv", ".mKv", ".mkV"]
MKV_RATE = 0.003
GIB = 1 << 30
MB = 1000 * 1000


def word_name(rng, index):
    parts = [rng.choice(WORDS) for _ in range(rng.randint(1, 3))]
    sep = rng.choice([" ", "_", "-", "."])
    return f"{sep.join(parts)} {index:06d}"


def other_extension(rng, table=[], weights=[]):
    if not table:
        for ext, w in OTHER_EXTENSIONS:
            table.append(ext)
            weights.append(w)
    return rng.choices(table, weights)[0]


def mkv_size(rng):
    # 20 Mo to 3.9 GB: always above the default limit of 10 Mo.
    return rng.randint(20 * MB, 3900 * MB)


def write_file(dir_fd, name, size):
    fd = os.open(name, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644, dir_fd=dir_fd)
    try:
        if size:
            os.ftruncate(fd, size)
    finally:
        os.close(fd)


def make_files(dir_fd, rng, count, start, big_left):
    """Writes `count` files into dir_fd; returns (mkv written, big written)."""
    mkv = big = 0
    for i in range(count):
        n = start + i
        stem = word_name(rng, n)
        if rng.random() < MKV_RATE:
            ext = rng.choice(MKV_CASES)
            if big < big_left and rng.random() < 0.02:
                size = rng.randint(4 * GIB + 1, 40 * GIB)
                big += 1
            else:
                size = mkv_size(rng)
            mkv += 1
        else:
            ext = other_extension(rng)
            size = 0
        write_file(dir_fd, stem + ext, size)
    return mkv, big


def build_main(path, rng):
    return build_random_tree(path, rng, 20_000, 280_000, 8, 6)


def build_share(path, rng):
    # A video library on a NAS: what the share benchmark walks through share_fs.
    return build_random_tree(path, rng, 700, 8_300, 6, 1)


def draw_tree(rng, n_dirs, n_files, max_depth, any_parent, heavy, named=None):
    """Parents, depths and file counts of a random tree: each new directory hangs under a
    random one that still has room below it (any of them with probability `any_parent`, else
    the last made); files go to directories with a skew, `heavy` being (rate, weight)."""
    parents = [-1]
    depth = [0]
    for i in range(1, n_dirs + 1):
        while True:
            p = rng.randrange(len(parents)) if rng.random() < any_parent else len(parents) - 1
            if depth[p] < max_depth:
                break
        parents.append(p)
        depth.append(depth[p] + 1)
        if named:
            named(i)
    weights = [heavy[1] if rng.random() < heavy[0] else 1 for _ in parents]
    per_dir = [0] * len(parents)
    for d in rng.choices(range(len(parents)), weights, k=n_files):
        per_dir[d] += 1
    return parents, depth, per_dir


def build_random_tree(path, rng, n_dirs, n_files, max_depth, big_wanted):
    # Parents are drawn among the last directories more often, so that some branches are bushy
    # and others thin, as on a real disk; a tenth of the directories draw five times the files.
    names = [""]
    parents, _, per_dir = draw_tree(rng, n_dirs, n_files, max_depth, 0.7, (0.1, 5),
                                    lambda i: names.append(word_name(rng, i)))

    os.makedirs(path)
    children = [[] for _ in parents]
    for i in range(1, len(parents)):
        children[parents[i]].append(i)
    fds = {}
    mkv = big = 0
    start = 0
    # Depth first, so that only one branch of descriptors is open at a time.
    stack = [(0, True)]
    while stack:
        d, entering = stack.pop()
        if not entering:
            os.close(fds.pop(d))
            continue
        if d == 0:
            fds[d] = os.open(path, os.O_RDONLY | os.O_DIRECTORY)
        else:
            os.mkdir(names[d], dir_fd=fds[parents[d]])
            fds[d] = os.open(names[d], os.O_RDONLY | os.O_DIRECTORY, dir_fd=fds[parents[d]])
        m, b = make_files(fds[d], rng, per_dir[d], start, big_wanted - big)
        mkv += m
        big += b
        start += per_dir[d]
        stack.append((d, False))
        stack.extend((c, True) for c in reversed(children[d]))
    files = n_files
    if big < big_wanted:
        # Top up so that the tree always holds its large files, whatever the draw.
        fd = os.open(path, os.O_RDONLY | os.O_DIRECTORY)
        for k in range(big_wanted - big):
            write_file(fd, f"grand film {k}.MKV", 4 * GIB + (k + 1) * 777 * MB)
        os.close(fd)
        files += big_wanted - big
        mkv += big_wanted - big
        big = big_wanted
    return {"directories": n_dirs, "files": files, "mkv": mkv, "over_4GiB": big}


# What a source checkout holds, weighted roughly as one does.
SOURCE_EXTENSIONS = [
    (".c", 14), (".h", 12), (".cpp", 10), (".py", 6), (".txt", 4), (".md", 3), (".json", 3),
    (".sh", 2), (".o", 8), (".d", 4), (".png", 3), ("", 3), (".cmake", 2), (".yml", 1),
]


def build_small(path, rng):
    # Many small directories, files spread thin: most hold a dozen, the largest a few hundred.
    n_dirs, n_files, max_depth = 450, 4_550, 7
    parents, _, per_dir = draw_tree(rng, n_dirs, n_files, max_depth, 0.8, (0.03, 20))
    exts = [e for e, _ in SOURCE_EXTENSIONS]
    ext_weights = [w for _, w in SOURCE_EXTENSIONS]
    dir_paths = [path]
    os.makedirs(path)
    for i in range(1, len(parents)):
        name = f"{rng.choice(WORDS)}_{i:04d}".replace(" ", "_")
        dir_paths.append(os.path.join(dir_paths[parents[i]], name))
        os.mkdir(dir_paths[i])
    mkv = 0
    for d, count in enumerate(per_dir):
        fd = os.open(dir_paths[d], os.O_RDONLY | os.O_DIRECTORY)
        for k in range(count):
            if rng.random() < 0.002:
                write_file(fd, f"clip {d}-{k}{rng.choice(MKV_CASES)}", mkv_size(rng))
                mkv += 1
            else:
                write_file(fd, f"{rng.choice(WORDS)}_{d}_{k}{rng.choices(exts, ext_weights)[0]}",
                           0)
        os.close(fd)
    files = n_files
    if mkv == 0:  # whatever the draw, something to list
        fd = os.open(path, os.O_RDONLY | os.O_DIRECTORY)
        write_file(fd, "clip.mkv", mkv_size(rng))
        os.close(fd)
        files, mkv = files + 1, 1
    return {"directories": n_dirs, "files": files, "mkv": mkv, "over_4GiB": 0}


def build_wide(path, rng):
    n_files = 200_000
    os.makedirs(path)
    fd = os.open(path, os.O_RDONLY | os.O_DIRECTORY)
    mkv, big = make_files(fd, rng, n_files, 0, 2)
    os.close(fd)
    return {"directories": 0, "files": n_files, "mkv": mkv, "over_4GiB": big}


def build_chain(path, rng):
    # One-letter names keep the deepest path (~4,000 bytes) under PATH_MAX, so that every
    # tool compared can open it and lists the same files.
    n_dirs = 2_000
    os.makedirs(path)
    fd = os.open(path, os.O_RDONLY | os.O_DIRECTORY)
    mkv = 0
    for level in range(1, n_dirs + 1):
        os.mkdir("d", dir_fd=fd)
        child = os.open("d", os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
        os.close(fd)
        fd = child
        if level % 10 == 0:
            write_file(fd, f"niveau {level}{rng.choice(MKV_CASES)}", mkv_size(rng))
            mkv += 1
        else:
            write_file(fd, f"niveau {level}.txt", 0)
    os.close(fd)
    return {"directories": n_dirs, "files": n_dirs, "mkv": mkv, "over_4GiB": 0}


def remove_tree(path):
    # The chain is deeper than shutil.rmtree likes on some systems; fall back to rm.
    if not os.path.lexists(path):
        return
    try:
        shutil.rmtree(path)
    except OSError:
        os.system(f"rm -rf -- '{path}'")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out", help="directory that receives main/, wide/, chain/, share/ and small/")
    ap.add_argument("--seed", type=int, default=20240607)
    ap.add_argument("--force", action="store_true", help="rebuild even when the stamp matches")
    args = ap.parse_args()

    os.makedirs(args.out, exist_ok=True)
    builders = [("main", build_main), ("wide", build_wide), ("chain", build_chain),
                ("share", build_share), ("small", build_small)]
    for i, (name, build) in enumerate(builders):
        path = os.path.join(args.out, name)
        stamp_path = os.path.join(args.out, f".{name}.stamp")
        wanted = {"version": VERSION, "seed": args.seed}
        if not args.force and os.path.isdir(path) and os.path.exists(stamp_path):
            with open(stamp_path) as f:
                stamp = json.load(f)
            if {k: stamp.get(k) for k in wanted} == wanted:
                print(f"{name}: up to date ({stamp['summary']})")
                continue
        remove_tree(path)
        if os.path.exists(stamp_path):
            os.remove(stamp_path)
        print(f"{name}: building...", flush=True)
        summary = build(path, random.Random(args.seed * 31 + i))
        with open(stamp_path, "w") as f:
            json.dump(dict(wanted, summary=summary), f)
        print(f"{name}: {summary}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
