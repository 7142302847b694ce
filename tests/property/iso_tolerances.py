"""Standard tolerances of the ISO grades (ISO 286-1, GOST 25346), written out
from the published table for the generator and the checker of the property
test; neither reads the kernel's own tables."""

# Size intervals over the previous bound up to and including each bound (mm).
IT_BOUNDS = [3, 6, 10, 18, 30, 50, 80, 120, 180, 250, 315, 400, 500]
# Tolerance per grade, in micrometres, one entry per interval.
IT_UM = {
    4: [3, 4, 4, 5, 6, 7, 8, 10, 12, 14, 16, 18, 20],
    5: [4, 5, 6, 8, 9, 11, 13, 15, 18, 20, 23, 25, 27],
    6: [6, 8, 9, 11, 13, 16, 19, 22, 25, 29, 32, 36, 40],
    7: [10, 12, 15, 18, 21, 25, 30, 35, 40, 46, 52, 57, 63],
    8: [14, 18, 22, 27, 33, 39, 46, 54, 63, 72, 81, 89, 97],
    9: [25, 30, 36, 43, 52, 62, 74, 87, 100, 115, 130, 140, 155],
    10: [40, 48, 58, 70, 84, 100, 120, 140, 160, 185, 210, 230, 250],
    11: [60, 75, 90, 110, 130, 160, 190, 220, 250, 290, 320, 360, 400],
    12: [100, 120, 150, 180, 210, 250, 300, 350, 400, 460, 520, 570, 630],
    13: [140, 180, 220, 270, 330, 390, 460, 540, 630, 720, 810, 890, 970],
    14: [250, 300, 360, 430, 520, 620, 740, 870, 1000, 1150, 1300, 1400, 1550],
    15: [400, 480, 580, 700, 840, 1000, 1200, 1400, 1600, 1850, 2100, 2300, 2500],
    16: [600, 750, 900, 1100, 1300, 1600, 1900, 2200, 2500, 2900, 3200, 3600, 4000],
}


def it_tolerance(grade, size, beyond_table="raise"):
    """The standard tolerance (mm) of a grade for a nominal size (mm). A size
    beyond 500 mm raises, or takes the last interval with beyond_table="last"."""
    for k, bound in enumerate(IT_BOUNDS):
        if size <= bound + 1e-9:
            return IT_UM[grade][k] / 1000.0
    if beyond_table == "last":
        return IT_UM[grade][-1] / 1000.0
    raise ValueError(f"size {size} beyond the table")
