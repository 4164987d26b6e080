"""Screenshot comparison through ImageMagick: both pictures brought to one small size first, so the
two rasterisers' edges and the two font engines' glyphs weigh little and the scene's shapes and
colours decide."""
import os
import re
import subprocess

SMALL = "200x121!"


def distance(a, b, crop=None):
    """Normalised RMSE (0 same, 1 opposite) between PNGs A and B, each cropped to CROP = (x, y, w, h)
    in 800x485 canvas pixels when given."""
    args = []
    if crop:
        x, y, w, h = crop
        args = ["-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage"]
    small = []
    for src in (a, b):
        out = src + ".small.png"
        subprocess.run(["convert", src, "-resize", "800x485!", *args, "-resize", SMALL if not crop else "25%",
                        "-alpha", "off", out], check=True)
        small.append(out)
    r = subprocess.run(["compare", "-metric", "RMSE", small[0], small[1], "null:"], capture_output=True, text=True)
    for f in small:
        os.remove(f)
    m = re.search(r"\(([0-9.e+-]+)\)", r.stderr)
    if not m:
        raise RuntimeError("compare gave: " + r.stderr)
    return float(m.group(1))


def same_until_still(page, shoot, path, timeout=8):
    """Shoots until two shots in a row are the same (the pictures are in and nothing moves); the last."""
    import time
    deadline = time.monotonic() + timeout
    # On a busy machine a picture can take longer than one pause between shots: the frame must say
    # it waits for none first.
    while page.evaluate("!!(window.pellimoreFrameWaiting && window.pellimoreFrameWaiting())") \
            and time.monotonic() < deadline:
        page.pump(0.1)
    prev = None
    n = 0
    while True:
        cur = "%s.%d.png" % (path, n % 2)
        shoot(cur)
        with open(cur, "rb") as f:
            data = f.read()
        if data == prev or time.monotonic() > deadline:
            with open(path, "wb") as f:
                f.write(data)
            for k in (0, 1):
                if os.path.exists("%s.%d.png" % (path, k)):
                    os.remove("%s.%d.png" % (path, k))
            return path
        prev = data
        n += 1
        page.pump(0.25)
