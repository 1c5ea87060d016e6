#!/usr/bin/env python3
"""The installation benchmark; run it through tools/bench-install.sh, which prepares
the machine, the Windows build and the Wine environment first.

For each payload (made with a fixed seed) it builds a setup.exe that carries it, a
plain NSIS installer of the same files (one section, an uninstaller, silent mode),
and then, round by round, installs it with both in the same Wine prefix and unpacks
it with the native unzip beside them, the order of the three turning each round.
Every installed file is compared with the payload. It reports medians and
min-max of the install phase, the ratios, the peak memory (resident and private),
the start-up to the first page, the uninstall time of both (each payload carries
this tree's uninstall.exe) and the measured mean pause after a file, prints the
table and writes it to build/bench-install/results.md.
"""
import argparse
import filecmp
import os
import random
import shutil
import statistics
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORK = os.path.join(ROOT, "build", "bench-install")
DRIVE_D = os.environ.get("SETUP_DRIVE_D", os.path.join(WORK, "drive-d"))
BENCH_WALK = os.path.join(ROOT, "build", "win", "bench", "install", "bench_walk.exe")
UNINSTALLER = os.path.join(ROOT, "build", "win", "uninstall", "uninstall.exe")
PEER_UNINSTALLER = "uninstall-peer.exe"
SEED = 20261218
MIB = 1 << 20
KIB = 1 << 10
PAUSE_SAMPLES = 300

# name, description, list of (file count, smallest, largest size, content)
PAYLOADS = [
    ("4-files", "4 files, 0.87 MB", [(1, 3 * KIB, 3 * KIB, "mixed"), (3, 280 * KIB, 290 * KIB, "mixed")]),
    ("40-large", "40 files of 5 MB", [(40, 5 * MIB, 5 * MIB, "mixed")]),
    ("3000-small", "3,000 files of 1-16 KB", [(3000, 1 * KIB, 16 * KIB, "mixed")]),
    ("1GB-scale", "1 GB: one 700 MB file, 1,000 small files",
     [(1, 700 * MIB, 700 * MIB, "random"), (1000, 100 * KIB, 500 * KIB, "mixed")]),
]

WORDS = [b"beam ", b"load ", b"node ", b"truss ", b"span ", b"0.25 ", b"1.5e3 ", b"\r\n",
         b"shear ", b"moment ", b"x=", b"y="]


def log(text):
    print(text, flush=True)


def mixed_pool(rng, size):
    """Runs of words between runs of random bytes: deflates to a little over half."""
    parts, length = [], 0
    while length < size:
        run = 16 + rng.randrange(48)
        if rng.random() < 0.5:
            part = rng.randbytes(run)
        else:
            part = b"".join(rng.choice(WORDS) for _ in range(run // 5 + 1))
        parts.append(part)
        length += len(part)
    return b"".join(parts)[:size]


def write_content(path, size, content, rng, pool):
    with open(path, "wb") as out:
        left = size
        while left > 0:
            piece = min(left, 64 * KIB if content == "mixed" else 4 * MIB)
            if content == "random":
                out.write(rng.randbytes(piece))
            else:
                start = rng.randrange(len(pool) - piece)
                out.write(pool[start:start + piece])
            left -= piece


def make_payload(name, groups):
    """The payload's files under WORK/payload-NAME/files and its ZIP, made once."""
    folder = os.path.join(WORK, "payload-" + name)
    files, zip_path = os.path.join(folder, "files"), os.path.join(folder, "payload.zip")
    stamp = os.path.join(folder, ".done")
    if os.path.exists(stamp):
        return files, zip_path
    log(f"making payload {name}")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(files)
    rng = random.Random(f"{SEED}-{name}")
    pool = mixed_pool(rng, 16 * MIB)
    names, index = [], 0
    for count, smallest, largest, content in groups:
        for _ in range(count):
            index += 1
            entry = f"part{index:04d}.dat"
            write_content(os.path.join(files, entry), rng.randint(smallest, largest), content, rng, pool)
            names.append(entry)
    subprocess.run(["zip", "-q", "-X", "-D", "-6", zip_path, "-@"], cwd=files, check=True,
                   input="\n".join(names).encode())
    open(stamp, "w").close()
    return files, zip_path


def add_uninstaller(files, zip_path):
    """The product carries the uninstaller of this tree, as a real payload does."""
    packed = os.path.join(files, "uninstall.exe")
    if os.path.exists(packed) and filecmp.cmp(UNINSTALLER, packed, shallow=False):
        return
    shutil.copyfile(UNINSTALLER, packed)
    subprocess.run(["zip", "-q", "-X", "-D", "-6", zip_path, "uninstall.exe"], cwd=files, check=True)


def build_setup(name, zip_path):
    """setup.exe with this payload, from this tree (the payload build setting)."""
    build, out = os.path.join(WORK, "build-" + name), os.path.join(WORK, "out-" + name)
    exe = os.path.join(WORK, f"setup-{name}.exe")
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja",
                        "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(ROOT, "cmake", "mingw-i686.cmake"),
                        "-DCMAKE_BUILD_TYPE=MinSizeRel", "-DSETUP_PAYLOAD_ZIP=" + zip_path,
                        "-DSETUP_OUTPUT_DIR=" + out], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "setup"], check=True, stdout=subprocess.DEVNULL)
    shutil.copyfile(os.path.join(out, "setup.exe"), exe)
    return exe


def build_peer(name, files):
    """A plain NSIS installer of the same files: one section, an uninstaller, silent mode."""
    exe = os.path.join(WORK, f"peer-{name}.exe")
    script = os.path.join(WORK, f"peer-{name}.nsi")
    newest_input = max(os.path.getmtime(os.path.join(files, "..", ".done")),
                       os.path.getmtime(os.path.join(files, "uninstall.exe")))
    if os.path.exists(exe) and os.path.getmtime(exe) > newest_input:
        return exe
    log(f"building the NSIS installer of {name}")
    # One Delete per file, as an installer maker writes them.
    deletes = "".join(f'  Delete "$INSTDIR\\{entry}"\n' for entry in sorted(os.listdir(files)))
    with open(script, "w") as nsi:
        nsi.write(f"""Unicode true
SetCompressor zlib
Name "Peer {name}"
OutFile "{exe}"
InstallDir "C:\\Peer\\{name}"
RequestExecutionLevel admin
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles
Section
  SetOutPath "$INSTDIR"
  File "{files}/*"
  WriteUninstaller "$INSTDIR\\{PEER_UNINSTALLER}"
SectionEnd
Section "Uninstall"
{deletes}  Delete "$INSTDIR\\{PEER_UNINSTALLER}"
  RMDir "$INSTDIR"
SectionEnd
""")
    subprocess.run(["makensis", "-V1", script], check=True, stdout=subprocess.DEVNULL)
    return exe


class MemoryWatch:
    """Samples the peak resident and private (anonymous) memory of the processes whose
    command line names the program, every few milliseconds, from the Linux side."""

    def __init__(self, program):
        self.needle = os.path.basename(program).lower().encode()
        self.resident_kb = self.private_kb = 0
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *_):
        self._stop.set()
        self._thread.join()

    def _pids(self):
        found = []
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    words = cmdline.read().lower().split(b"\0")
            except OSError:
                continue
            # The program itself, not a driver that names it among its arguments.
            if words and (words[0].endswith(self.needle) or words[0].endswith(self.needle.replace(b".exe", b""))):
                found.append(pid)
        return found

    def _sample(self, pid):
        try:
            with open(f"/proc/{pid}/status") as status:
                fields = dict(line.split(":", 1) for line in status if ":" in line)
        except OSError:
            return
        value = lambda key: int(fields.get(key, "0 kB").split()[0])
        self.resident_kb = max(self.resident_kb, value("VmHWM"))
        self.private_kb = max(self.private_kb, value("RssAnon"))

    def _run(self):
        pids, last_scan = [], 0.0
        while not self._stop.is_set():
            now = time.monotonic()
            if not pids or now - last_scan > 0.25:
                pids, last_scan = self._pids(), now
            for pid in pids:
                self._sample(pid)
            time.sleep(0.005)


def wine(*arguments, timeout=3600):
    result = subprocess.run(["wine", BENCH_WALK, *arguments], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, timeout=timeout, text=True)
    values = {}
    for line in result.stdout.splitlines():
        key, _, value = line.partition(" ")
        try:
            values[key] = float(value)
        except ValueError:
            pass
    if result.returncode != 0:
        raise RuntimeError(f"bench_walk {' '.join(arguments)}: {result.stderr.strip()}")
    return values


def same_files(payload_files, folder):
    """Every payload file is in the folder with the same bytes."""
    for entry in sorted(os.listdir(payload_files)):
        installed = os.path.join(folder, entry)
        if not os.path.isfile(installed) or not filecmp.cmp(os.path.join(payload_files, entry), installed,
                                                            shallow=False):
            return f"{entry} missing or different"
    return None


def target(kind, name, round_number):
    folder = f"{kind}-{name}-{round_number}"
    shutil.rmtree(os.path.join(DRIVE_D, "bench", folder), ignore_errors=True)
    return folder


def run_setup(exe, name, files, round_number):
    folder = target("setup", name, round_number)
    installed = os.path.join(DRIVE_D, "bench", folder)
    with MemoryWatch(exe) as memory:
        values = wine("setup", exe, f"D:\\bench\\{folder}")
    problem = same_files(files, installed)
    if not problem:
        uninstall_ms = wine("uninstall")["uninstall_ms"]
        if os.path.exists(installed):
            problem = f"the uninstaller left {installed}: {sorted(os.listdir(installed))[:5]}"
    shutil.rmtree(installed, ignore_errors=True)
    return {"s": values["install_ms"] / 1000, "startup_ms": values["startup_ms"],
            "uninstall_s": None if problem else uninstall_ms / 1000,
            "resident": memory.resident_kb / 1024, "private": memory.private_kb / 1024, "problem": problem}


def run_peer(exe, name, files, round_number):
    folder = target("peer", name, round_number)
    with MemoryWatch(exe) as memory:
        values = wine("run", exe, "/S", f"/D=D:\\bench\\{folder}")
    installed = os.path.join(DRIVE_D, "bench", folder)
    problem = same_files(files, installed)
    if not problem:
        # In place (_?=), so that the run is the one that removes the files and is timed.
        uninstall_ms = wine("run", f"D:\\bench\\{folder}\\{PEER_UNINSTALLER}", "/S",
                            f"_?=D:\\bench\\{folder}")["run_ms"]
        left = [f for f in os.listdir(installed) if f != PEER_UNINSTALLER]
        if left:
            problem = f"the peer's uninstaller left {left[:5]}"
    shutil.rmtree(installed, ignore_errors=True)
    # Under the same sampler as setup.exe's start-up, which it slows a little.
    with MemoryWatch(exe):
        first = wine("first-window", exe)
    return {"s": values["run_ms"] / 1000, "startup_ms": first["startup_ms"],
            "uninstall_s": None if problem else uninstall_ms / 1000,
            "resident": memory.resident_kb / 1024, "private": memory.private_kb / 1024, "problem": problem}


def run_unzip(zip_path, name, files, round_number):
    folder = os.path.join(DRIVE_D, "bench", target("unzip", name, round_number))
    with MemoryWatch("unzip") as memory:
        started = time.perf_counter()
        subprocess.run(["unzip", "-q", "-o", zip_path, "-d", folder], check=True)
        seconds = time.perf_counter() - started
    problem = same_files(files, folder)
    shutil.rmtree(folder, ignore_errors=True)
    return {"s": seconds, "resident": memory.resident_kb / 1024, "private": memory.private_kb / 1024,
            "problem": problem}


def spread(values, digits=2):
    return f"{statistics.median(values):.{digits}f} ({min(values):.{digits}f}-{max(values):.{digits}f})"


def machine():
    model = "unknown CPU"
    with open("/proc/cpuinfo") as cpuinfo:
        for line in cpuinfo:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    wine_version = subprocess.run(["wine", "--version"], stdout=subprocess.PIPE, text=True).stdout.strip()
    with open("/proc/meminfo") as meminfo:
        memory_gb = int(meminfo.readline().split()[1]) / (1 << 20)
    return f"{os.cpu_count()}-core {model}, {memory_gb:.0f} GB, {wine_version}, Linux {os.uname().release}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--only", nargs="*", help="payload names: " + ", ".join(p[0] for p in PAYLOADS))
    options = parser.parse_args()
    chosen = [p for p in PAYLOADS if not options.only or p[0] in options.only]
    os.makedirs(os.path.join(DRIVE_D, "bench"), exist_ok=True)

    prepared = []
    for name, description, groups in chosen:
        files, zip_path = make_payload(name, groups)
        add_uninstaller(files, zip_path)
        count = len(os.listdir(files))
        size = sum(os.path.getsize(os.path.join(files, f)) for f in os.listdir(files))
        log(f"building setup.exe for {name}")
        prepared.append((name, description, files, zip_path, count, size, build_setup(name, zip_path),
                         build_peer(name, files)))

    # Warm-up: the first start of each program in the prefix is not counted.
    for name, _, _, _, _, _, setup_exe, peer_exe in prepared:
        wine("first-window", setup_exe)
        wine("first-window", peer_exe)

    results = {p[0]: {"setup": [], "peer": [], "unzip": []} for p in prepared}
    pauses, high_resolution = [], True
    for round_number in range(1, options.rounds + 1):
        values = wine("pause", str(PAUSE_SAMPLES))
        pauses.append(values["pause_ms"])
        high_resolution = high_resolution and values.get("pause_high_resolution") == 1
        for name, _, files, zip_path, _, _, setup_exe, peer_exe in prepared:
            runs = [("setup", lambda: run_setup(setup_exe, name, files, round_number)),
                    ("peer", lambda: run_peer(peer_exe, name, files, round_number)),
                    ("unzip", lambda: run_unzip(zip_path, name, files, round_number))]
            shift = (round_number - 1) % len(runs)
            for program, run in runs[shift:] + runs[:shift]:
                result = run()
                if result["problem"]:
                    raise SystemExit(f"{program} {name} round {round_number}: {result['problem']}")
                results[name][program].append(result)
                log(f"round {round_number} {name} {program}: {result['s']:.2f} s, "
                    f"{result['resident']:.1f} MB resident, {result['private']:.1f} MB private")

    pause_ms = statistics.mean(pauses)
    lines = [f"Machine: {machine()}; {options.rounds} rounds, medians (min-max); install phase in s.",
             f"Mean pause after a file: {pause_ms:.2f} ms "
             f"({'high-resolution timer' if high_resolution else 'Sleep'}).", "",
             "| payload | files | MB (zip) | setup | setup − pauses | peer | unzip | setup / peer "
             "| (setup − pauses) / peer | setup / unzip | peak MB setup res/priv | peak MB peer res/priv "
             "| start-up ms setup / peer | uninstall s setup / peer |",
             "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    goals = []
    for name, description, files, zip_path, count, size, _, _ in prepared:
        r = results[name]
        setup = [x["s"] for x in r["setup"]]
        peer = [x["s"] for x in r["peer"]]
        unzip = [x["s"] for x in r["unzip"]]
        pauses_s = count * pause_ms / 1000
        without = [s - pauses_s for s in setup]
        m = statistics.median
        ratio, ratio_without, ratio_unzip = m(setup) / m(peer), m(without) / m(peer), m(setup) / m(unzip)
        memory = lambda k, key: max(x[key] for x in r[k])
        start_setup = m([x["startup_ms"] for x in r["setup"]])
        start_peer = m([x["startup_ms"] for x in r["peer"]])
        uninstall_setup = m([x["uninstall_s"] for x in r["setup"]])
        uninstall_peer = m([x["uninstall_s"] for x in r["peer"]])
        lines.append(
            f"| {description} | {count} | {size / 1e6:.1f} ({os.path.getsize(zip_path) / 1e6:.1f}) "
            f"| {spread(setup)} | {spread(without)} | {spread(peer)} | {spread(unzip)} | {ratio:.2f} "
            f"| {ratio_without:.2f} | {ratio_unzip:.2f} "
            f"| {memory('setup', 'resident'):.1f} / {memory('setup', 'private'):.1f} "
            f"| {memory('peer', 'resident'):.1f} / {memory('peer', 'private'):.1f} "
            f"| {start_setup:.0f} / {start_peer:.0f} | {uninstall_setup:.2f} / {uninstall_peer:.2f} |")
        private_margin = memory("setup", "private") - memory("peer", "private")
        goals.append(f"{name}: peak private {private_margin:+.1f} MB against the peer (goal <= +16)")
        goals.append(f"{name}: start-up {start_setup - start_peer:+.0f} ms against the peer (goal <= +50)")
        if name == "3000-small":
            goals.append(f"{name}: (setup - pauses) / peer {ratio_without:.2f} (goal <= 1.0)")
            goals.append(f"{name}: uninstall {uninstall_setup:.2f} s against the install minus pauses "
                         f"{m(without):.2f} s (goal: not longer)")
        if name == "40-large":
            goals.append(f"{name}: setup / peer {ratio:.2f} (goal <= 0.8), setup / unzip {ratio_unzip:.2f} "
                         "(goal <= 1.3)")
    lines += ["", "Goals:"] + [f"- {g}" for g in goals]
    text = "\n".join(lines) + "\n"
    print("\n" + text)
    with open(os.path.join(WORK, "results.md"), "w") as out:
        out.write(text)
    log(f"written to {os.path.join(WORK, 'results.md')}")


if __name__ == "__main__":
    sys.exit(main())
