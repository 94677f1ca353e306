"""The player's table from player_xvfb.py lines ("who size key=value ..."): medians per program
and size, a run that failed shown by its message. Usage: player_table.py RESULTS BEFORE_REV"""
import statistics
import sys

NAMES = {"before": "Frostkeld before (%s)", "after": "Frostkeld now"}
COLUMNS = [("first_frame", "exec to first frame (s)"), ("menu", "exec to main menu taking clicks (s)"),
           ("cpu_menu", "processor time to the menu (s)"), ("idle_menu", "idle share, menu"),
           ("idle_board", "idle share, board"), ("peak_rss", "peak RSS, whole game (MiB)")]


def main():
    rows, failures, order = {}, {}, []
    with open(sys.argv[1]) as f:
        for line in f:
            who, size, rest = (line.rstrip("\n").split(" ", 2) + [""])[:3]
            key = (who, size)
            if key not in order:
                order.append(key)
            if "=" not in rest.split(" ")[0]:
                failures.setdefault(key, []).append(rest)
                continue
            figures = dict(kv.split("=", 1) for kv in rest.split())
            rows.setdefault(key, []).append(figures)
    print("| program | size | runs | " + " | ".join(title for _, title in COLUMNS) + " |")
    print("|---|---|---|" + "---|" * len(COLUMNS))
    for who, size in sorted(order, key=lambda k: (k[1], order.index(k))):
        runs = rows.get((who, size), [])
        cells = []
        for column, _ in COLUMNS:
            values = [float(r[column]) for r in runs if r.get(column, "-") != "-"]
            cells.append("%.3g" % statistics.median(values) if values else "-")
        name = NAMES.get(who, who) % sys.argv[2] if "%" in NAMES.get(who, "") else NAMES.get(who, who)
        print("| %s | %s | %d | %s |" % (name, size, len(runs), " | ".join(cells)))
    for (who, size), messages in failures.items():
        for m in messages:
            print("\n%s at %s failed a run: %s" % (who, size, m))
    print("\n(medians of interleaved runs; idle share is processor time per wall second of every thread, "
          "from each thread's scheduler count in /proc)")


if __name__ == "__main__":
    main()
