"""The random numbers of the star field and the noise bursts in sounds."""


class Noise:
    """A fixed-seed generator (64-bit LCG), so that every run draws the same."""

    def __init__(self, seed):
        self.state = seed

    def uniform(self, low=0.0, high=1.0):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return low + (high - low) * (self.state >> 11) / float(1 << 53)
