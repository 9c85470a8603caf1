#!/usr/bin/env python3
"""Writes the motion recordings under Resources/Recordings: a walk of about two steps a second and a phone lying
still (accelerometer, g, 50 samples a second) and a short day of motion activities. The output is fixed (seeded
noise), so running it again changes nothing."""
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'Resources', 'Recordings')
RATE = 50.0


def write(name, header, lines):
    with open(os.path.join(OUT, name), 'w', encoding='utf-8') as f:
        f.write(header)
        f.writelines(line + '\n' for line in lines)


def walking(seconds=20.0, steps_per_second=2.0):
    rng = random.Random(2)
    lines = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        phase = 2 * math.pi * steps_per_second * t
        # Held upright in front of the walker: gravity on -y, a heel strike each step, a sway each stride.
        strike = max(0.0, math.sin(phase)) ** 2
        x = 0.12 * math.sin(phase / 2) + rng.gauss(0, 0.02)
        y = -1.0 - 0.55 * strike + 0.08 * math.cos(phase) + rng.gauss(0, 0.02)
        z = -0.15 - 0.2 * strike + rng.gauss(0, 0.02)
        lines.append(f'{t:.2f},{x:.4f},{y:.4f},{z:.4f}')
    return lines


def lying_still(seconds=10.0):
    rng = random.Random(3)
    return [f'{i / RATE:.2f},{rng.gauss(0, 0.003):.4f},{rng.gauss(0, 0.003):.4f},{-1.0 + rng.gauss(0, 0.003):.4f}'
            for i in range(int(seconds * RATE))]


ACTIVITIES = ['0,stationary,high', '4,walking,medium', '6,walking,high', '30,running,high', '45,walking,high',
              '60,walking+automotive,low', '62,automotive,high', '120,automotive,medium', '150,stationary,high',
              '180,unknown,low', '181,stationary,high']

os.makedirs(OUT, exist_ok=True)
write('accelerometer-walking.csv', '# time (s), x, y, z (g): walking with the phone held upright, two steps a second\n',
      walking())
write('accelerometer-lying-still.csv', '# time (s), x, y, z (g): the phone lying face up on a table\n', lying_still())
write('motion-activity.csv', '# time (s), kinds joined by +, confidence: standing, a walk, a run, a ride, rest\n',
      ACTIVITIES)
