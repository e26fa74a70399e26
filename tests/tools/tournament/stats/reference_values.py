#!/usr/bin/env python3
"""Works out the reference numbers of the tournament statistics tests.

Written from the formulas alone, with other methods than the library where
there is a choice: Newton's method on the secular equation of the SPRT and
the minorization-maximization iteration for the ratings. Prints each number
with 12 significant digits.
"""

import math

Z975 = 1.959963984540054


def regularized(counts):
    return [c if c else 1e-3 for c in counts]


def elo_of(score):
    score = min(max(score, 1e-3), 1 - 1e-3)
    return -400 * math.log10(1 / score - 1)


def elo_estimate(counts):
    r = regularized(counts)
    n = sum(r)
    mean = sum(c * i / 4 for i, c in enumerate(r)) / n
    variance = sum(c * (i / 4 - mean) ** 2 for i, c in enumerate(r)) / n
    error = math.sqrt(variance / n)
    elo = elo_of(mean)
    error95 = (elo_of(mean + Z975 * error) - elo_of(mean - Z975 * error)) / 2
    los = 0.5 * math.erfc(-((mean - 0.5) / error) / math.sqrt(2))
    return elo, error95, los


def closest(p, s):
    """The distribution q on the scores 0, 1/4, ..., 1 with mean s that
    maximizes sum p_i log q_i: q_i = p_i / (1 + x (a_i - s))."""
    a = [i / 4 - s for i in range(5)]
    x = 0.0
    low, high = -1 / max(a), -1 / min(a)
    for _ in range(200):
        f = sum(pi * ai / (1 + x * ai) for pi, ai in zip(p, a))
        df = -sum(pi * ai * ai / (1 + x * ai) ** 2 for pi, ai in zip(p, a))
        nxt = x - f / df
        if not low < nxt < high:
            nxt = (x + (low if nxt <= low else high)) / 2
        if nxt == x:
            break
        x = nxt
    q = [pi / (1 + x * ai) for pi, ai in zip(p, a)]
    assert abs(sum(q) - 1) < 1e-12
    assert abs(sum(qi * i / 4 for i, qi in enumerate(q)) - s) < 1e-12
    return q


def llr(counts, elo0, elo1):
    r = regularized(counts)
    n = sum(r)
    p = [c / n for c in r]
    score = [1 / (1 + 10 ** (-e / 400)) for e in (elo0, elo1)]
    q0, q1 = closest(p, score[0]), closest(p, score[1])
    return n * sum(pi * (math.log(b) - math.log(a)) for pi, a, b in zip(p, q0, q1))


def ratings(names, table, anchor):
    """table: (i, j, wins, draws, losses) of i against j; one draw more per
    pairing, as the library counts."""
    k = len(names)
    games = [[0.0] * k for _ in range(k)]
    score = [[0.0] * k for _ in range(k)]
    for i, j, w, d, l in table:
        games[i][j] = games[j][i] = w + d + l + 1
        score[i][j] = w + (d + 1) / 2
        score[j][i] = l + (d + 1) / 2
    gamma = [1.0] * k
    for _ in range(100000):
        new = []
        for i in range(k):
            won = sum(score[i])
            new.append(won / sum(games[i][j] / (gamma[i] + gamma[j]) for j in range(k) if j != i))
        new = [g / new[anchor] for g in new]
        done = max(abs(math.log(a / b)) for a, b in zip(new, gamma)) < 1e-15
        gamma = new
        if done:
            break
    theta = [math.log(g) for g in gamma]
    free = [i for i in range(k) if i != anchor]
    info = [[0.0] * len(free) for _ in free]
    for a, i in enumerate(free):
        for b, j in enumerate(free):
            if i == j:
                info[a][b] = sum(games[i][m] * pij(theta, i, m) * pij(theta, m, i)
                                 for m in range(k) if m != i)
            else:
                info[a][b] = -games[i][j] * pij(theta, i, j) * pij(theta, j, i)
    assert len(free) == 2
    det = info[0][0] * info[1][1] - info[0][1] * info[1][0]
    variance = [info[1][1] / det, info[0][0] / det]
    scale = 400 / math.log(10)
    out = []
    for i in range(k):
        if i == anchor:
            out.append((names[i], 0.0, 0.0))
        else:
            out.append((names[i], theta[i] * scale, Z975 * math.sqrt(variance[free.index(i)]) * scale))
    return out


def pij(theta, i, j):
    return 1 / (1 + math.exp(theta[j] - theta[i]))


def main():
    pentanomials = {
        "clear winner": [2, 5, 20, 40, 33],
        "even match": [10, 25, 30, 25, 10],
        "all draws": [0, 0, 50, 0, 0],
        "empty LL cell": [0, 12, 40, 30, 18],
        "clear loser": [30, 60, 80, 25, 5],
    }
    for what, counts in pentanomials.items():
        elo, error95, los = elo_estimate(counts)
        print(f"{what} {counts}: elo {elo:.12g} error95 {error95:.12g} los {los:.12g}")
    for what, elo0, elo1 in [("clear winner", 0, 50), ("clear loser", 0, 50), ("clear loser", 0, 5),
                             ("even match", 0, 5), ("empty LL cell", -10, 10),
                             ("all draws", 0, 5)]:
        counts = pentanomials[what]
        print(f"llr {what} ({elo0}, {elo1}): {llr(counts, elo0, elo1):.12g}")
    print(f"lower {math.log(0.05 / 0.95):.12g} upper {math.log(0.95 / 0.05):.12g}")
    print(f"lower a=0.1 b=0.2 {math.log(0.2 / 0.9):.12g} upper {math.log(0.8 / 0.1):.12g}")
    table = [(0, 1, 12, 6, 2), (0, 2, 15, 4, 1), (1, 2, 11, 5, 4)]
    for anchor in (0, 1):
        for name, elo, error95 in ratings(["A", "B", "C"], table, anchor):
            print(f"anchor {anchor}: {name} elo {elo:.12g} error95 {error95:.12g}")


if __name__ == "__main__":
    main()
