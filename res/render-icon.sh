#!/usr/bin/env bash
# Renders the pictures kept beside this script (needs ImageMagick): from icon.svg the 32x32
# icon-32.png and the theme sizes icon-N.png; from product.svg the 50x50 product.png of the
# About box. The build makes the Windows icons of them (CMakeLists.txt). Frames and fields are laid pixel-exact; only the letters come
# from the vector strokes.
set -euo pipefail
cd "$(dirname "$0")"

# render SVG SIZE FIELD OUT: the letters of SVG drawn at SIZE pixels over a black square
# whose teal field covers FIELD ("left,top right,bottom").
render() {
    local svg=$1 size=$2 field=$3 out=$4 design
    design=$(sed -n 's/.*<svg[^>]* width="\([0-9]*\)".*/\1/p' "$svg")
    sed -e '/<rect/d' -e "s/width=\"$design\" height=\"$design\"/width=\"$size\" height=\"$size\"/" \
        "$svg" |
        convert -size "${size}x${size}" xc:black -fill '#008080' -draw "rectangle $field" \
            \( -background none svg:- \) -composite -define png:color-type=2 \
            -define png:exclude-chunks=date,time -depth 8 "$out"
}

# The frame is two pixels wide at 32x32 and keeps that proportion at the other sizes.
for size in 16 32 48 64 128 256; do
    frame=$(((size + 8) / 16))
    render icon.svg "$size" "$frame,$frame $((size - 1 - frame)),$((size - 1 - frame))" \
        "icon-$size.png"
done
render product.svg 50 '1,1 47,47' product.png
