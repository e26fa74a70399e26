#!/usr/bin/env python3
"""A Tamadrop opponent in plain Python: it speaks the opponent protocol
(doc/opponent-protocol.md) on standard input and output, and plays each pair
where it scores best right now, keeping its grid low and the death cell free.

Run it in any runner, for example:
  tamadrop-match --p1 'cmd:python3 examples/opponents/greedy.py' --p2 random
"""

import sys

COLUMNS, ROWS, PLAY_ROWS = 6, 13, 12
DEATH = (3, 12)  # column, row
OJAMA = 9


def send(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def parse_field(text):
    """The grid as grid[column][row], columns and rows counted from 1."""
    rows = text.split("/")
    grid = [[0] * (ROWS + 2) for _ in range(COLUMNS + 2)]
    for index, row_text in enumerate(rows):
        row = ROWS - index
        for column in range(1, COLUMNS + 1):
            grid[column][row] = int(row_text[column - 1])
    return grid


def height(grid, column):
    row = 0
    while row < ROWS and grid[column][row + 1] != 0:
        row += 1
    return row


def drop(grid, column, colour):
    row = height(grid, column) + 1
    if row > ROWS:
        return False
    grid[column][row] = colour
    return True


def groups(grid):
    """The cells of every group of four or more of one colour in the play rows."""
    seen, found = set(), []
    for column in range(1, COLUMNS + 1):
        for row in range(1, PLAY_ROWS + 1):
            colour = grid[column][row]
            if colour in (0, OJAMA) or (column, row) in seen:
                continue
            group, stack = [], [(column, row)]
            seen.add((column, row))
            while stack:
                c, r = stack.pop()
                group.append((c, r))
                for nc, nr in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
                    if 1 <= nc <= COLUMNS and 1 <= nr <= PLAY_ROWS and (nc, nr) not in seen \
                            and grid[nc][nr] == colour:
                        seen.add((nc, nr))
                        stack.append((nc, nr))
            if len(group) >= 4:
                found.append(group)
    return found


def resolve(grid):
    """Runs the chain; the number of links and the cells that vanished."""
    links = cleared = 0
    while True:
        vanishing = groups(grid)
        if not vanishing:
            return links, cleared
        links += 1
        for group in vanishing:
            for c, r in group:
                grid[c][r] = 0
                cleared += 1
                for nc, nr in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
                    if 1 <= nc <= COLUMNS and 1 <= nr <= PLAY_ROWS and grid[nc][nr] == OJAMA:
                        grid[nc][nr] = 0
        for column in range(1, COLUMNS + 1):
            stack = [grid[column][r] for r in range(1, ROWS + 1) if grid[column][r] != 0]
            for r in range(1, ROWS + 1):
                grid[column][r] = stack[r - 1] if r <= len(stack) else 0


PLACEMENTS = [(c, 0) for c in range(1, 7)] + [(c, 1) for c in range(1, 6)] + \
    [(c, 2) for c in range(1, 7)] + [(c, 3) for c in range(2, 7)]


def place(grid, pair, column, rotation):
    axis, child = pair
    child_column = column + (1 if rotation == 1 else -1 if rotation == 3 else 0)
    if rotation == 2:
        return drop(grid, child_column, child) and drop(grid, column, axis)
    return drop(grid, column, axis) and drop(grid, child_column, child)


def neighbours_alike(grid):
    """Pairs of touching cells of one colour: groups in the making."""
    count = 0
    for column in range(1, COLUMNS + 1):
        for row in range(1, PLAY_ROWS + 1):
            colour = grid[column][row]
            if colour in (0, OJAMA):
                continue
            if column < COLUMNS and grid[column + 1][row] == colour:
                count += 1
            if row < PLAY_ROWS and grid[column][row + 1] == colour:
                count += 1
    return count


def drop_ojama(grid, pending):
    """Lets the ojama that a drop brings down fall, spread over the columns
    from the left (at most 30 at once)."""
    count = min(pending, 30)
    for index in range(count):
        drop(grid, index % COLUMNS + 1, OJAMA)


def score(grid, pair, column, rotation, pending):
    trial = [col[:] for col in grid]
    if not place(trial, pair, column, rotation):
        return None
    if not groups(trial):
        drop_ojama(trial, pending)
    links, cleared = resolve(trial)
    if trial[DEATH[0]][DEATH[1]] != 0:
        return None
    heights = [height(trial, c) for c in range(1, COLUMNS + 1)]
    return (links * 40 + cleared * 3 + neighbours_alike(trial) * 2
            - max(heights) * 2 - heights[2] * 6)


def choose(grid, pair, pending):
    """The best placement as (value, column, rotation); nothing when every
    placement loses, and passing, which lets no ojama fall, is left."""
    best = None
    for column, rotation in PLACEMENTS:
        value = score(grid, pair, column, rotation, pending)
        if value is not None and (best is None or value > best[0]):
            best = (value, column, rotation)
    return best


def main():
    state = {}
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        word = words[0]
        values = dict(w.split("=", 1) for w in words[1:] if "=" in w)
        if word == "protocol":
            send("id name=Greedy author=Tamadrop version=1")
            send("protocolok 1")
        elif word == "isready":
            send("readyok")
        elif word == "state":
            state = values
        elif word == "go" and "me" in state:
            grid = parse_field(state["me"])
            pair = tuple(int(d) for d in state["mypairs"].split(",")[0])
            pending = int(state.get("pending", "0,0").split(",")[0])
            best = choose(grid, pair, pending)
            if best is None:
                send(f"action turn={values['turn']} pass")
            else:
                send(f"action turn={values['turn']} place column={best[1]} rotation={best[2]}")
        elif word == "quit":
            break


if __name__ == "__main__":
    main()
