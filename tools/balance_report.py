#!/usr/bin/python3
"""The level balance report: charts and a Markdown page from a balance run's tables.

    /usr/bin/python3 tools/balance_report.py TABLES PAGE

TABLES is the folder `poprush --balance --out TABLES` wrote plays.csv and levels.csv
into; the charts go there too (modeN-score.png, modeN-results.png, modeN-dead.png) and PAGE, the
Markdown page that shows them, links them by a path relative to itself. Needs
Debian's python3-matplotlib. The same tables always give the same files.
"""

import csv
import os
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402 (the back end is chosen first)
from matplotlib.ticker import FixedLocator, NullLocator  # noqa: E402

BOTS = ("greedy", "player")
BOT_NAMES = {"greedy": "greedy bot", "player": "player-like bot"}
BOT_COLOURS = {"greedy": "#d95f02", "player": "#1b9e77"}
STAR_COLOURS = ("#bbbbbb", "#fdd49e", "#fc8d59", "#d7301f")
MODE_NAMES = {1: "mode 1 (easy)", 2: "mode 2 (normal)", 3: "mode 3 (hard)"}
PASS_LINE = 1.0
STAR_LINES = (1.1, 1.3)
# What makes a level stand out.
GREEDY_PASSES_UNDER = 0.10
PLAYER_THREE_STARS_OVER = 0.90
# PNG files without the time they were made or the library's version, so they repeat.
PNG_METADATA = {"Software": None}


def read_levels(path):
    """The summaries of levels.csv by (mode, level, bot), numbers as numbers."""
    levels = {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            key = (int(row["mode"]), int(row["level"]), row["bot"])
            levels[key] = {
                name: (value if name == "bot" else float(value)) for name, value in row.items()
            }
    return levels


def count_plays(path):
    """The number of rows of plays.csv."""
    with open(path, newline="") as f:
        return sum(1 for _ in csv.DictReader(f))


def modes_of(levels):
    """Each mode with its levels in order."""
    modes = defaultdict(set)
    for mode, level, _ in levels:
        modes[mode].add(level)
    return {mode: sorted(numbers) for mode, numbers in sorted(modes.items())}


def level_ticks(ax, levels, mode, numbers):
    """Each level's number on the x axis, with its number of colours below it."""
    ax.set_xticks(numbers)
    ax.set_xticklabels([f"{n}\n{levels[(mode, n, BOTS[0])]['colours']:.0f}"
                        if (mode, n, BOTS[0]) in levels else str(n) for n in numbers],
                       fontsize=8)
    ax.set_xlim(numbers[0] - 0.7, numbers[-1] + 0.7)
    ax.set_xlabel("level (below it: its number of tile colours)")


def bot_rows(levels, mode, numbers, bot):
    """The summaries of `bot` on the levels `numbers` of `mode` that it played, in order."""
    return [levels[(mode, n, bot)] for n in numbers if (mode, n, bot) in levels]


def save_chart(fig, path):
    """Lays out `fig`, writes it to `path` as a PNG that repeats, and lets it go."""
    fig.tight_layout()
    fig.savefig(path, metadata=PNG_METADATA)
    plt.close(fig)


def score_chart(levels, mode, numbers, path):
    """Score / target per level: median and spread of both bots, pass and star lines."""
    fig, ax = plt.subplots(figsize=(11.5, 4.8), dpi=100)
    offsets = {"greedy": -0.15, "player": 0.15}
    for bot in BOTS:
        rows = bot_rows(levels, mode, numbers, bot)
        x = [r["level"] + offsets[bot] for r in rows]
        colour = BOT_COLOURS[bot]
        ax.vlines(x, [r["ratio_p10"] for r in rows], [r["ratio_p90"] for r in rows],
                  colors=colour, linewidth=1, alpha=0.6)
        ax.vlines(x, [r["ratio_p25"] for r in rows], [r["ratio_p75"] for r in rows],
                  colors=colour, linewidth=5, alpha=0.45)
        ax.plot(x, [r["ratio_median"] for r in rows], "o-", color=colour, markersize=4,
                linewidth=1.2, label=f"{BOT_NAMES[bot]}: median")
    ax.axhline(PASS_LINE, color="black", linewidth=1.2, label="pass (1.0)")
    for line, style in zip(STAR_LINES, ("--", ":")):
        ax.axhline(line, color="#555555", linewidth=1, linestyle=style,
                   label=f"{'two' if line == STAR_LINES[0] else 'three'} stars ({line})")
    ax.set_yscale("log")
    ticks = [0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20]
    low = min(r["ratio_p10"] for k, r in levels.items() if k[0] == mode)
    high = max(r["ratio_p90"] for k, r in levels.items() if k[0] == mode)
    ax.set_ylim(max(0.03, low * 0.8), high * 1.25)
    ax.yaxis.set_major_locator(FixedLocator(ticks))
    ax.yaxis.set_minor_locator(NullLocator())
    ax.set_yticklabels([f"{t:g}" for t in ticks])
    level_ticks(ax, levels, mode, numbers)
    ax.set_ylabel("score / target (log scale)")
    ax.set_title(f"{MODE_NAMES[mode]}: score over target per level "
                 "(bars: middle half and 10th to 90th percentile)")
    ax.grid(axis="y", alpha=0.25)
    ax.legend(fontsize=8, loc="upper left", bbox_to_anchor=(1.01, 1))
    save_chart(fig, path)


def results_chart(levels, mode, numbers, path):
    """Pass rate per level for both bots above the star distribution of each bot."""
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(11.5, 5.6), dpi=100, sharex=True,
                                      gridspec_kw={"height_ratios": [1, 1.3]})
    width = 0.38
    for i, bot in enumerate(BOTS):
        shift = (i - 0.5) * width
        rows = bot_rows(levels, mode, numbers, bot)
        x = [r["level"] + shift for r in rows]
        top.bar(x, [100 * r["pass_rate"] for r in rows], width, color=BOT_COLOURS[bot],
                label=BOT_NAMES[bot])
        base = [0.0] * len(rows)
        for stars in range(4):
            share = [100 * r[f"stars{stars}"] / r["plays"] for r in rows]
            bottom.bar(x, share, width, bottom=base, color=STAR_COLOURS[stars],
                       edgecolor="white", linewidth=0.4, hatch="///" if bot == "player" else None,
                       label=(f"{stars} stars" if stars != 1 else "1 star") if i == 0 else None)
            base = [b + s for b, s in zip(base, share)]
    top.set_ylabel("plays passed (%)")
    top.set_ylim(0, 105)
    top.legend(fontsize=8, loc="upper left", bbox_to_anchor=(1.01, 1))
    top.set_title(f"{MODE_NAMES[mode]}: pass rate and stars per level "
                  "(left bar greedy bot, right bar, hatched, player-like bot)")
    bottom.set_ylabel("plays (%)")
    bottom.set_ylim(0, 100)
    bottom.legend(fontsize=8, loc="upper left", bbox_to_anchor=(1.01, 1))
    level_ticks(bottom, levels, mode, numbers)
    for ax in (top, bottom):
        ax.grid(axis="y", alpha=0.25)
    save_chart(fig, path)


def dead_chart(levels, mode, numbers, path):
    """The seconds a play spends on a board without a group of three, per level and bot."""
    fig, ax = plt.subplots(figsize=(11.5, 3.6), dpi=100)
    width = 0.38
    for i, bot in enumerate(BOTS):
        rows = bot_rows(levels, mode, numbers, bot)
        ax.bar([r["level"] + (i - 0.5) * width for r in rows],
               [r["mean_dead_seconds"] for r in rows], width, color=BOT_COLOURS[bot],
               label=BOT_NAMES[bot])
    ax.set_ylabel("seconds a play")
    ax.set_title(f"{MODE_NAMES[mode]}: time on a dead board (no group of three) per level, "
                 "the mean of the plays")
    level_ticks(ax, levels, mode, numbers)
    ax.grid(axis="y", alpha=0.25)
    ax.legend(fontsize=8, loc="upper left", bbox_to_anchor=(1.01, 1))
    save_chart(fig, path)


def clearly_easier(before, now):
    """Whether the level `now` is clearly easier than `before` (each a dict by bot): both
    bots do at least as well (median not lower) and one of them clearly better (its median
    above the earlier level's upper quartile)."""
    if any(bot not in before or bot not in now for bot in BOTS):
        return False
    no_worse = all(now[b]["ratio_median"] >= before[b]["ratio_median"] for b in BOTS)
    better = any(now[b]["ratio_median"] > before[b]["ratio_p75"] for b in BOTS)
    return no_worse and better


def level_text(summary):
    """A level's colours and target in words."""
    return f"{summary['colours']:.0f} colours, target {summary['target']:.0f}"


def standouts(levels, modes):
    """The levels that stand out: (kind, mode, level, what the numbers say)."""
    found = []
    for mode, numbers in modes.items():
        for n in numbers:
            greedy = levels.get((mode, n, "greedy"))
            player = levels.get((mode, n, "player"))
            if greedy and greedy["pass_rate"] < GREEDY_PASSES_UNDER:
                found.append(("hard", mode, n, f"{level_text(greedy)}: the greedy bot passes "
                              f"{greedy['pass_rate']:.0%} (median score/target "
                              f"{greedy['ratio_median']:.2f})"))
            if player and player["stars3"] / player["plays"] > PLAYER_THREE_STARS_OVER:
                found.append(("easy", mode, n, f"{level_text(player)}: the player-like bot "
                              f"gets three stars in {player['stars3'] / player['plays']:.0%} "
                              f"(median score/target {player['ratio_median']:.2f})"))
            if n > numbers[0]:
                before = {b: levels[(mode, n - 1, b)] for b in BOTS if (mode, n - 1, b) in levels}
                now = {b: levels[(mode, n, b)] for b in BOTS if (mode, n, b) in levels}
                if clearly_easier(before, now):
                    found.append(("step", mode, n, f"{level_text(now[BOTS[0]])} after "
                                  f"{level_text(before[BOTS[0]])}: median score/target "
                                  + ", ".join(f"{BOT_NAMES[b]} {before[b]['ratio_median']:.2f}"
                                              f" -> {now[b]['ratio_median']:.2f}" for b in BOTS)))
    return found


def level_list(found, kind):
    """Markdown lines of the standouts of one kind, or a line saying there are none."""
    lines = [f"- mode {mode} level {n}: {text}" for k, mode, n, text in found if k == kind]
    return lines or ["- none"]


def mode_trend(levels, mode, numbers):
    """One sentence on whether the mode gets harder: the player-like bot's median score /
    target over the first and the last quarter of its levels."""
    quarter = max(1, len(numbers) // 4)
    def mean(part):
        values = [levels[(mode, n, "player")]["ratio_median"] for n in part
                  if (mode, n, "player") in levels]
        return sum(values) / len(values) if values else float("nan")
    first, last = mean(numbers[:quarter]), mean(numbers[-quarter:])
    word = "harder" if last < first else "easier"
    return (f"{MODE_NAMES[mode].capitalize()} gets {word} as it goes: the player-like bot's "
            f"median score/target averages {first:.2f} over levels {numbers[0]}-"
            f"{numbers[quarter - 1]} and {last:.2f} over levels {numbers[-quarter]}-"
            f"{numbers[-1]}.")


def write_page(page, tables, levels, modes, plays, found):
    """The Markdown page: how the tables were made, the charts and the standouts."""
    rel = os.path.relpath(tables, os.path.dirname(os.path.abspath(page)))
    per_level = plays // max(1, len(levels))
    lines = [
        "# Level balance report",
        "",
        "How hard each level of the committed level table is, measured by two bots that",
        f"play every level of the three modes: {plays} plays in all, {per_level} per level",
        "and bot, each from a seed of its own (the seed fixes the board and the bot's",
        "choices, so every play repeats exactly). Made by `scripts/balance-report`, which",
        "runs `poprush --balance` and `tools/balance_report.py`; the tables are",
        f"[`plays.csv`]({rel}/plays.csv) (one row a play) and [`levels.csv`]({rel}/levels.csv)",
        "(one row a level and bot).",
        "",
        "- The **greedy bot** taps a tile of the largest group whenever the board takes a",
        "  tap, that is every 0.5 s while there is a group of three or more. It uses no prop.",
        "- The **player-like bot** waits a reaction time of 0.3 to 1.2 s, then taps a random",
        "  tile of a random group of three or more. It presses the time prop once when the",
        "  clock drops below 5 s (the clock is filled again to 30 s, so its plays last about",
        "  55 s), and the colour prop once: when the board has no group left, or else once",
        "  the clock has run below 15 s. The colour prop clears a colour that the game draws",
        "  at random, so a player cannot aim it at the commonest colour, and neither does",
        "  the bot.",
        "",
        "A level passes with a score above its target; 1.1 times the target and above",
        "gives two stars, 1.3 times gives three. A board that comes to rest without a group",
        "of three is dead until the next pop: only the colour prop pops anything then, and",
        "the time it stays dead is counted per play.",
        "",
    ]
    for mode, numbers in modes.items():
        lines += [
            f"## {MODE_NAMES[mode].capitalize()}",
            "",
            f"![{MODE_NAMES[mode]}: score over target per level]({rel}/mode{mode}-score.png)",
            "",
            f"![{MODE_NAMES[mode]}: pass rate and stars per level]({rel}/mode{mode}-results.png)",
            "",
            f"![{MODE_NAMES[mode]}: time on a dead board per level]({rel}/mode{mode}-dead.png)",
            "",
            mode_trend(levels, mode, numbers),
            "",
        ]
    lines += [
        "## Levels that stand out",
        "",
        f"Hard: the greedy bot passes in under {GREEDY_PASSES_UNDER:.0%} of its plays.",
        "",
        *level_list(found, "hard"),
        "",
        f"Easy: the player-like bot gets three stars in over {PLAYER_THREE_STARS_OVER:.0%} "
        "of its plays.",
        "",
        *level_list(found, "easy"),
        "",
        "Clearly easier than the level before: both bots do at least as well, and one of",
        "them clearly better (its median score/target above the earlier level's upper",
        "quartile).",
        "",
        *level_list(found, "step"),
        "",
    ]
    with open(page, "w") as f:
        f.write("\n".join(lines))


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    tables, page = argv[1], argv[2]
    try:
        levels = read_levels(os.path.join(tables, "levels.csv"))
        plays = count_plays(os.path.join(tables, "plays.csv"))
    except (OSError, KeyError, ValueError) as error:
        print(f"balance_report: cannot read the tables in {tables}: {error}", file=sys.stderr)
        return 1
    if not levels:
        print(f"balance_report: {tables}/levels.csv has no levels", file=sys.stderr)
        return 1
    modes = modes_of(levels)
    for mode, numbers in modes.items():
        score_chart(levels, mode, numbers, os.path.join(tables, f"mode{mode}-score.png"))
        results_chart(levels, mode, numbers, os.path.join(tables, f"mode{mode}-results.png"))
        dead_chart(levels, mode, numbers, os.path.join(tables, f"mode{mode}-dead.png"))
    found = standouts(levels, modes)
    write_page(page, tables, levels, modes, plays, found)
    print(f"balance_report: wrote {page} and the charts of {len(modes)} modes in {tables}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
