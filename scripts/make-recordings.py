#!/usr/bin/env python3
"""Writes the recordings under Resources/Recordings: a walk of about two steps a second and a phone lying
still (accelerometer, g, 50 samples a second), a short day of motion activities, and an NMEA log of a short walk
on the sample campus (the location replay's "campus-walk.nmea"). The output is fixed (seeded noise), so running it
again changes nothing."""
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

# The point the local content server's nearby places lie around (DevServer/CommunityEditorSample.h).
CAMPUS_LATITUDE = 39.9925
CAMPUS_LONGITUDE = 116.3105
METRES_PER_DEGREE = 111320.0


def nmea(body):
    checksum = 0
    for c in body.encode('ascii'):
        checksum ^= c
    return f'${body}*{checksum:02X}'


def nmea_angle(value, width):
    degrees = int(value)
    minutes = (value - degrees) * 60
    return f'{degrees:0{width}d}{minutes:07.4f}'


def campus_walk(fixes=8, seconds_apart=15, north_metres=20.0, east_metres=7.0):
    """A walker heading north-north-east at about 1.4 m/s, a fix every 15 s (each past the pickers' 15 m filter):
    an RMC and a GGA sentence of the same time for each fix."""
    lines = []
    step = math.hypot(north_metres, east_metres)
    knots = step / seconds_apart / 0.514444
    course = math.degrees(math.atan2(east_metres, north_metres))
    metres_per_degree_east = METRES_PER_DEGREE * math.cos(math.radians(CAMPUS_LATITUDE))
    for i in range(fixes):
        latitude = CAMPUS_LATITUDE + i * north_metres / METRES_PER_DEGREE
        longitude = CAMPUS_LONGITUDE + i * east_metres / metres_per_degree_east
        seconds = 6 * 3600 + 5 * 60 + i * seconds_apart
        time = f'{seconds // 3600:02d}{seconds // 60 % 60:02d}{seconds % 60:02d}.00'
        position = f'{nmea_angle(latitude, 2)},N,{nmea_angle(longitude, 3)},E'
        lines.append(nmea(f'GPRMC,{time},A,{position},{knots:.1f},{course:.1f},020326,,,A'))
        lines.append(nmea(f'GPGGA,{time},{position},1,09,0.9,{52.0 + 0.1 * i:.1f},M,-8.5,M,,'))
    return lines


os.makedirs(OUT, exist_ok=True)
write('accelerometer-walking.csv', '# time (s), x, y, z (g): walking with the phone held upright, two steps a second\n',
      walking())
write('accelerometer-lying-still.csv', '# time (s), x, y, z (g): the phone lying face up on a table\n', lying_still())
write('motion-activity.csv', '# time (s), kinds joined by +, confidence: standing, a walk, a run, a ride, rest\n',
      ACTIVITIES)
with open(os.path.join(OUT, 'campus-walk.nmea'), 'w', encoding='ascii', newline='\r\n') as f:
    f.writelines(line + '\n' for line in campus_walk())
