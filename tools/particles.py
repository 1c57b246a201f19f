"""The two burst descriptions: a pop of one tile and the colour bomb.

Both are gravity emitters with a short finite duration, so a burst ends by
itself. Engines derive the emission rate as maxParticles / particleLifespan;
the explicit emissionRate says the same for those that read it. The board
swaps the texture for the tile's own symbol, so the colour stays plain white:
particles shrink away instead of fading, because an untinted, fully opaque
draw keeps SDL's software blitter on its fast path (a fading burst costs
about twice as much per particle).
"""

import plistlib

# GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA: plain alpha blending, so the colour of
# each symbol stays visible over the bright tiles (an additive glow turns white)
BLEND_SRC, BLEND_DST = 770, 771


def _burst(max_particles, duration, life, life_var, speed, speed_var, size, size_var, end_size, gravity_y, spread):
    d = {
        "maxParticles": max_particles,
        "duration": duration,
        "emitterType": 0,
        "particleLifespan": life,
        "particleLifespanVariance": life_var,
        "emissionRate": round(max_particles / life, 3),
        "speed": speed,
        "speedVariance": speed_var,
        "angle": 90.0,
        "angleVariance": 180.0,
        "gravityx": 0.0,
        "gravityy": gravity_y,
        "sourcePositionVariancex": spread,
        "sourcePositionVariancey": spread,
        "startParticleSize": size,
        "startParticleSizeVariance": size_var,
        "finishParticleSize": end_size,
        "finishParticleSizeVariance": end_size / 2,
        "rotationStart": 0.0,
        "rotationStartVariance": 180.0,
        "rotationEnd": 360.0,
        "rotationEndVariance": 180.0,
        "radialAcceleration": -60.0,
        "radialAccelVariance": 20.0,
        "tangentialAcceleration": 0.0,
        "tangentialAccelVariance": 40.0,
        "blendFuncSource": BLEND_SRC,
        "blendFuncDestination": BLEND_DST,
        "textureFileName": "spark.png",
    }
    for part, start, finish in (("Red", 1.0, 1.0), ("Green", 1.0, 1.0), ("Blue", 1.0, 1.0), ("Alpha", 1.0, 1.0)):
        d[f"startColor{part}"] = start
        d[f"startColorVariance{part}"] = 0.0
        d[f"finishColor{part}"] = finish
        d[f"finishColorVariance{part}"] = 0.0
    return d


def descriptions():
    """File name -> property-list bytes."""
    # about 7 particles per popped tile and 11 per tile the colour bomb removes
    stars = _burst(32, 0.12, 0.55, 0.15, 160.0, 60.0, 30.0, 6.0, 4.0, -260.0, 10.0)
    dk = _burst(48, 0.18, 0.75, 0.2, 230.0, 80.0, 34.0, 8.0, 4.0, -180.0, 14.0)
    return {
        name: plistlib.dumps(d, fmt=plistlib.FMT_XML, sort_keys=True)
        for name, d in (("effect/stars.plist", stars), ("effect/dk.plist", dk))
    }
