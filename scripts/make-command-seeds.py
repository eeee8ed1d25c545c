#!/usr/bin/env python3
"""Regenerates the relay seeds of the command fuzz targets from the twin host's scenarios.

Runs every script under tests/host/scripts/ and a few random sessions through the twin host,
reads the relay logs they write (every text carried between the two sides, in order),
reassembles the packages and decodes each command text into its archived bytes:

- tests/data/fuzz/fuzz_command_load/relay-<hash>: one command each (type code first), at most
  a few per command type, smallest first;
- tests/data/fuzz/fuzz_command_sequence/relay-<scenario>-<side>: the commands one side sent
  in that scenario, as the sequence target reads them (how it travelled, 16-bit length,
  bytes).

The commands no scenario sends yet (files opened as pages, selection by id, block pastes) are
made here as their senders build them.

Earlier relay-* seeds are replaced; the other seeds and every regression-* input stay.

    python3 scripts/make-command-seeds.py [build folder, default build]
"""

import gzip
import hashlib
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCRIPTS = ROOT / "tests" / "host" / "scripts"
DATA = ROOT / "tests" / "data" / "fuzz"
ALPHABET = b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
# Seeds of one command per type, and the largest command a seed carries (libFuzzer's inputs
# stay small; a picture's package beyond this is left out).
PER_TYPE = 6
MAX_COMMAND_BYTES = 16384
# The sequence target reads at most this many records.
MAX_RECORDS = 64
RANDOM_SEEDS = (1, 2, 3)
RANDOM_OPERATIONS = 400


def decode_base64(text):
    """Decodes as the control does: characters outside the alphabet are skipped, the first
    '=' ends the text."""
    value = 0
    bits = 0
    out = bytearray()
    for ch in text.encode("ascii", "replace"):
        if ch == ord("="):
            break
        index = ALPHABET.find(bytes([ch]))
        if index < 0:
            continue
        value = (value << 6) | index
        bits += 6
        if bits >= 8:
            bits -= 8
            out.append((value >> bits) & 0xFF)
    return bytes(out)


def carried_commands(log):
    """(direction, travelled as a package, archived bytes) for every command in a relay log."""
    packages = {}
    for line in log.splitlines():
        if line[:4] not in ("L>R ", "R>L "):
            continue
        direction = line[:3]
        text = line[4:].replace("\\r", "\r").replace("\\n", "\n")
        tag = text[:8]
        if tag == "IKOZXCMD":
            yield direction, False, decode_base64(text[16:])
        elif tag == "IKOZXPLN":
            packages[direction] = [int(text[8:16]), ""]
        elif tag == "IKOZXPAK" and direction in packages:
            package = packages[direction]
            package[1] += text[16:]
            if len(package[1]) >= package[0] - 8:
                del packages[direction]
                yield direction, True, decode_base64(package[1][16:])


def run_twin(twin, arguments, log):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run([str(twin)] + arguments, env=env, check=False, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=1200)
    return log.read_text(encoding="utf-8") if log.exists() else ""


def wide_string(text):
    """A string in the archive's wide form (0xFF, 0xFFFE, a one-byte length)."""
    data = text.encode("utf-16-le")
    return b"\xff\xfe\xff" + bytes([len(data) // 2]) + data


def command(code, payload):
    """The archived bytes of a command: header (type code, tick 0, four zero words), payload,
    zero trailer."""
    return code.to_bytes(2, "little") + bytes(20) + payload + bytes(16)


def packed(content):
    """A packed-file block: uncompressed size, packed size, the gzip file."""
    data = gzip.compress(content, mtime=0)
    return len(content).to_bytes(4, "little") + len(data).to_bytes(4, "little") + data


def unsent_commands():
    """Commands no scenario sends yet, as their senders would build them: files opened as pages
    (a text file, and one whose name is as long as a file system takes), selection by id, a
    block paste's item places and a pasted picture's entry."""
    commands = {}
    for name in ("notes.txt", "\u957f" * 80 + ".txt"):
        payload = wide_string(name) + wide_string(name) + wide_string("9f1c2e7a-5b")
        commands.setdefault(0x601, []).append(
            command(0x601, payload + packed(b"line one\r\nline two")))
    commands[0x205] = [command(0x205, wide_string("Ab-3"))]
    commands[0x206] = [command(0x206, packed((2).to_bytes(4, "little") + bytes([0, 0])))]
    commands[0x121] = [command(0x121, (0).to_bytes(4, "little") + wide_string("p-1")
                               + wide_string("IkoImage-1.png") + bytes(8))]
    return commands


def replace_relay_seeds(folder, seeds):
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("relay-*"):
        old.unlink()
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


def main():
    build = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build"
    twin = build / "host" / "vornazx-twin"
    if not twin.exists():
        sys.exit(f"no twin host at {twin}; build it first")
    by_type = {}
    sequences = {}
    with tempfile.TemporaryDirectory() as scratch:
        runs = []
        for script in sorted(SCRIPTS.glob("*.twin")):
            out = pathlib.Path(scratch) / script.stem
            runs.append((script.stem, ["--script", str(script), "--out", str(out)],
                         out / "relay.log"))
        # Random sessions reach the commands no scenario sends.
        for seed in RANDOM_SEEDS:
            out = pathlib.Path(scratch) / f"random-{seed}"
            runs.append((f"random-{seed}",
                         ["--random", str(RANDOM_OPERATIONS), "--seed", str(seed), "--out",
                          str(out)], out / "session" / "relay.log"))
        for name, arguments, log_path in runs:
            log = run_twin(twin, arguments, log_path)
            if not log:
                print(f"{name}: no relay log", file=sys.stderr)
                continue
            records = {}
            counts = {}
            for direction, package, command in carried_commands(log):
                if len(command) < 2 or len(command) > MAX_COMMAND_BYTES:
                    continue
                by_type.setdefault(command[0] | command[1] << 8, set()).add(command)
                counts[direction] = counts.get(direction, 0) + 1
                if counts[direction] > MAX_RECORDS:
                    continue
                # A package travels in chunks of 16 + 2 * 64 characters.
                how = 5 if package else 0
                record = bytes([how]) + len(command).to_bytes(2, "little") + command
                records[direction] = records.get(direction, b"") + record
            for direction, data in records.items():
                side = "left" if direction == "L>R" else "right"
                sequences[f"relay-{name}-{side}"] = bytes(data)
    for code, made in unsent_commands().items():
        by_type.setdefault(code, set()).update(made)
    load_seeds = {}
    for commands in by_type.values():
        for command in sorted(commands, key=lambda c: (len(c), c))[:PER_TYPE]:
            load_seeds["relay-" + hashlib.sha1(command).hexdigest()[:12]] = command
    replace_relay_seeds(DATA / "fuzz_command_load", load_seeds)
    replace_relay_seeds(DATA / "fuzz_command_sequence", sequences)
    types = ", ".join(f"0x{t:03x}" for t in sorted(by_type))
    print(f"{len(load_seeds)} command seeds of {len(by_type)} types ({types}); "
          f"{len(sequences)} sequences")


if __name__ == "__main__":
    main()
