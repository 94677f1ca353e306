"""Listening to the game through SDL's disk audio driver: the raw output file, loudness over
time, and which music track a stretch of output is, by matching loudness envelopes against the
tracks decoded from the pack."""
import array
import math
import os

WINDOW = 0.01  # seconds per envelope value

FORMATS = {  # bytes per second -> (rate, sample type code, bytes per sample), stereo
    44100 * 4: (44100, "h", 2), 48000 * 4: (48000, "h", 2),
    44100 * 8: (44100, "f", 4), 48000 * 8: (48000, "f", 4),
}


class Output:
    def __init__(self, path):
        self.path = path
        self.rate, self.code, self.width = 44100, "h", 2

    def size(self):
        return os.path.getsize(self.path) if os.path.exists(self.path) else 0

    def guess_format(self, bytes_per_second):
        best = min(FORMATS, key=lambda k: abs(k - bytes_per_second))
        self.rate, self.code, self.width = FORMATS[best]
        return best

    def mono(self, start_byte, end_byte):
        """Mono samples scaled to -1..1 between two byte offsets of the file."""
        frame = 2 * self.width
        start_byte -= start_byte % frame
        end_byte -= end_byte % frame
        with open(self.path, "rb") as f:
            f.seek(start_byte)
            data = f.read(max(0, end_byte - start_byte))
        data = data[:len(data) - len(data) % frame]
        samples = array.array(self.code)
        samples.frombytes(data)
        scale = 32768.0 if self.code == "h" else 1.0
        return [(samples[i] + samples[i + 1]) / (2 * scale) for i in range(0, len(samples) - 1, 2)]

    def seconds(self, seconds):
        return int(seconds * self.rate) * 2 * self.width


def rms(samples):
    if not samples:
        return 0.0
    return math.sqrt(sum(s * s for s in samples) / len(samples))


def envelope(samples, rate):
    n = max(1, int(rate * WINDOW))
    return [sum(abs(s) for s in samples[i:i + n]) / n for i in range(0, len(samples) - n + 1, n)]


def correlation(a, b):
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    va = math.sqrt(sum((x - ma) ** 2 for x in a))
    vb = math.sqrt(sum((y - mb) ** 2 for y in b))
    if va == 0 or vb == 0:
        return 0.0
    return sum((x - ma) * (y - mb) for x, y in zip(a, b)) / (va * vb)


def best_match(segment, reference):
    """Highest correlation of the segment's envelope with any stretch of the (looping) track."""
    n = len(segment)
    looped = reference + reference[:n]
    best = -1.0
    # A coarse pass every 4 windows, then the neighbourhood of the best few offsets.
    coarse = []
    for offset in range(0, len(reference), 4):
        coarse.append((correlation(segment, looped[offset:offset + n]), offset))
    coarse.sort(reverse=True)
    for _, offset in coarse[:40]:
        for o in range(max(0, offset - 4), min(len(reference), offset + 5)):
            best = max(best, correlation(segment, looped[o:o + n]))
    return best


def bursts(samples, rate, threshold):
    """Start times (seconds) of stretches louder than threshold after silence."""
    env = envelope(samples, rate)
    starts, loud = [], False
    for i, v in enumerate(env):
        if v > threshold and not loud:
            starts.append(i * WINDOW)
        loud = v > threshold
    return starts
