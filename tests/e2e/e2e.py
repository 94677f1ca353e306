#!/usr/bin/env python3
"""Runs the end-to-end scenarios against a built or installed game, each in its own process
with a time limit, its own X server and its own save folder.

e2e.py GAME_DIR [--only NAME[,NAME...]] [--jobs N] [--keep] [--program PATH] [--tool PATH]"""
import argparse
import concurrent.futures
import os
import shutil
import signal
import subprocess
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written into the source tree

import harness  # noqa: E402
import scenarios  # noqa: E402

# Scenarios that fail for a known reason in the game, with the reason. They still run and are
# reported as known failing on every run; the suite fails on every other failure.
KNOWN_FAILING = {
}

LIMIT = {"whole_game_windowed": 150, "whole_game_full_screen": 150, "sound": 120}


def run_one(name, game_dir, workdir, program, tool):
    with harness.XSession(workdir) as session:
        ctx = scenarios.Context(game_dir, workdir, session, program=program, tool=tool)
        try:
            scenarios.SCENARIOS[name](ctx)
        finally:
            ctx.stop_games()


def child(args):
    # timeout(1) ends a hung scenario with TERM: unwind, so that its games and X server are
    # stopped by their ids on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL: stopped by the time limit"))
    try:
        run_one(args.one, args.game_dir, args.workdir, args.program, args.tool)
    except harness.Failure as e:
        print("FAIL: %s" % e, flush=True)
        return 1
    except Exception:
        traceback.print_exc()
        return 2
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    parser.add_argument("game_dir")
    parser.add_argument("--only", default="")
    parser.add_argument("--keep", action="store_true", help="keep every scenario's files")
    parser.add_argument("--program", default=None, help="the game to start (default GAME_DIR/frostkeld)")
    parser.add_argument("--tool", default=None, help="frostkeld-pack (default GAME_DIR/frostkeld-pack)")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("FROSTKELD_E2E_JOBS", "2")),
                        help="scenarios run side by side (default 2, or FROSTKELD_E2E_JOBS)")
    parser.add_argument("--one", default=None, help=argparse.SUPPRESS)
    parser.add_argument("--workdir", default=None, help=argparse.SUPPRESS)
    args = parser.parse_args()
    args.game_dir = os.path.abspath(args.game_dir)
    if args.one:
        return child(args)

    names = [n for n in args.only.split(",") if n] or list(scenarios.SCENARIOS)
    unknown = [n for n in names if n not in scenarios.SCENARIOS]
    if unknown:
        sys.exit("unknown scenarios: %s (known: %s)" % (", ".join(unknown),
                                                          ", ".join(scenarios.SCENARIOS)))
    program = args.program or os.path.join(args.game_dir, "frostkeld")
    tool = args.tool or os.path.join(args.game_dir, "frostkeld-pack")
    missing = [p for p in (program, tool, os.path.join(args.game_dir, "Frostkeld.data"))
               if not os.path.exists(p)]
    if missing:
        print("FAIL  e2e: the game is not built: %s missing" % ", ".join(missing))
        print("e2e: 0 passed, %d failed" % len(names))
        return 1
    base = harness.temporary_base()
    passed, failed, known = [], [], []

    def run(name):
        workdir = harness.new_workdir(base, name)
        command = [sys.executable, os.path.abspath(__file__), args.game_dir, "--one", name,
                   "--workdir", workdir]
        if args.program:
            command += ["--program", os.path.abspath(args.program)]
        if args.tool:
            command += ["--tool", os.path.abspath(args.tool)]
        limit = LIMIT.get(name, 60)
        began = time.time()
        # timeout ends the scenario's whole process if it hangs; the scenario itself stops the
        # processes it started by their ids.
        result = subprocess.run(["timeout", "--kill-after=10", str(limit)] + command,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        return name, workdir, limit, result, time.time() - began

    # Each scenario has its own X server (the server picks a free display), home and save folder,
    # so a few run side by side; the results are told as they come.
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for name, workdir, limit, result, took in (f.result() for f in concurrent.futures.as_completed(
                [pool.submit(run, name) for name in names])):
            output = result.stdout.decode(errors="replace").strip()
            if result.returncode == 0:
                passed.append(name)
                print("PASS  %-26s %5.1f s" % (name, took), flush=True)
                if not args.keep:
                    shutil.rmtree(workdir, ignore_errors=True)
                continue
            if result.returncode in (124, 137):
                output += "\nFAIL: no result within %d s" % limit
            tag = "KNOWN" if name in KNOWN_FAILING else "FAIL"
            kept = "files kept in %s" % workdir
            if name in KNOWN_FAILING and not args.keep:
                shutil.rmtree(workdir, ignore_errors=True)
                kept = "known; --keep keeps its files"
            if name in KNOWN_FAILING:
                output = "known failing: %s\n%s" % (KNOWN_FAILING[name], output)
            (known if name in KNOWN_FAILING else failed).append(name)
            print("%-5s %-26s %5.1f s  (%s)" % (tag, name, took, kept), flush=True)
            for line in output.splitlines()[-25:]:
                print("      " + line, flush=True)
    if not failed and not args.keep:
        shutil.rmtree(base, ignore_errors=True)
    for name in set(KNOWN_FAILING) & set(passed):
        print("note: %s is listed as known failing but passed" % name)
    summary = "e2e: %d passed, %d failed" % (len(passed), len(failed) + len(known))
    if known:
        summary += " (%d known failing: %s)" % (len(known), ", ".join(known))
    print(summary)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
