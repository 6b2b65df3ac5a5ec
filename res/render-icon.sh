#!/usr/bin/env bash
# Renders icon.svg to the 32x32 icon-32.png kept beside it (needs ImageMagick). The frame
# and the field are laid pixel-exact; only the letters come from the vector strokes.
set -euo pipefail
cd "$(dirname "$0")"
sed '/<rect/d' icon.svg |
    convert -size 32x32 xc:black -fill '#008080' -draw 'rectangle 2,2 29,29' \
        \( -background none svg:- \) -composite -define png:color-type=2 -depth 8 icon-32.png
