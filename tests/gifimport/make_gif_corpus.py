# Writes the Pillow part of the GIF corpus into the folder given, once per build, and
# "list.txt" last: one "name loop-count" line per file (1 when it has no loop extension).
import os, sys, random
from PIL import Image
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
rnd = random.Random(1234)

def palette(n, seed):
    r = random.Random(seed)
    return [r.randrange(256) for _ in range(3 * n)]

def picture(w, h, n, seed, smooth=False):
    r = random.Random(seed)
    im = Image.new('P', (w, h))
    im.putpalette(palette(n, seed))
    if smooth:
        data = [((x * 3 + y * 2) // 7 + r.randrange(3)) % n for y in range(h) for x in range(w)]
    else:
        data = [r.randrange(n) for _ in range(w * h)]
    im.putdata(data)
    return im

listing = []

def emit(name, loop=1):
    listing.append(f'{name} {loop}\n')

for bits in range(1, 9):
    n = 1 << bits
    picture(37, 23, n, bits).save(f'{out}/bits{bits}.gif', optimize=False, interlace=False)
    emit(f'bits{bits}.gif')
for h in (16, 17, 23, 40, 99):
    picture(31, h, 64, h, smooth=True).save(f'{out}/interlaced{h}.gif', optimize=False, interlace=True)
    emit(f'interlaced{h}.gif')
picture(50, 40, 16, 3).save(f'{out}/transparent.gif', optimize=False, transparency=5)
emit('transparent.gif')
picture(320, 240, 256, 9).save(f'{out}/noise.gif', optimize=False, interlace=False)
emit('noise.gif')
picture(400, 300, 256, 10, smooth=True).save(f'{out}/smooth.gif', optimize=False)
emit('smooth.gif')
photo = Image.radial_gradient('L').resize((300, 200)).convert('RGB')
photo = Image.merge('RGB', (photo.split()[0], Image.linear_gradient('L').resize((300, 200)), Image.effect_noise((300, 200), 40)))
photo.quantize(200).save(f'{out}/photo.gif')
emit('photo.gif')

# Animations: every disposal, differing palettes (local tables), moving content (frames
# cropped to what changed), transparency and several loop settings.
def frames(count, w, h, seed, n=32):
    fs = []
    for i in range(count):
        im = picture(w, h, n, seed)
        px = im.load()
        for y in range(h // 4, h // 2):
            for x in range(i * 3, i * 3 + w // 3):
                if x < w:
                    px[x, y] = (i * 5 + x + y) % n
        fs.append(im)
    return fs

fs = frames(4, 60, 40, 21)
fs[0].save(f'{out}/disposals.gif', save_all=True, append_images=fs[1:], duration=[40, 70, 100, 130], disposal=[0, 1, 2, 3], loop=0, optimize=False)
emit('disposals.gif', 0)
fs = [picture(45, 35, 64, 100 + i, smooth=True) for i in range(5)]
fs[0].save(f'{out}/local_tables.gif', save_all=True, append_images=fs[1:], duration=50, loop=5, optimize=False, interlace=True)
emit('local_tables.gif', 5)
fs = frames(6, 48, 48, 33, 16)
fs[0].save(f'{out}/transparent_anim.gif', save_all=True, append_images=fs[1:], duration=90, transparency=2, disposal=2, optimize=False)
emit('transparent_anim.gif')

with open(f'{out}/list.txt', 'w') as f:
    f.writelines(listing)
