    // ---- Derived colours ----------------------------------------------------------------
    // The part colours of a classic bar from one base colour. The designer's preview and the
    // scripts that animate a base colour share this unit; it is checked against one table of
    // cases together with the designer's own derivation.

    function toHls(colour) {
        const r = ((colour >> 16) & 255) / 255, g = ((colour >> 8) & 255) / 255, b = (colour & 255) / 255;
        const max = Math.max(r, g, b), min = Math.min(r, g, b);
        const l = (max + min) / 2;
        if (max === min)
            return { h: 0, l, s: 0 };
        const d = max - min;
        const s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
        let h;
        if (max === r)
            h = (g - b) / d + (g < b ? 6 : 0);
        else if (max === g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        return { h: h / 6, l, s };
    }

    function fromHls(h, l, s) {
        const channel = (p, q, t) => {
            if (t < 0)
                t += 1;
            if (t > 1)
                t -= 1;
            if (t < 1 / 6)
                return p + (q - p) * 6 * t;
            if (t < 1 / 2)
                return q;
            if (t < 2 / 3)
                return p + (q - p) * (2 / 3 - t) * 6;
            return p;
        };
        let r = l, g = l, b = l;
        if (s > 0) {
            const q = l < 0.5 ? l * (1 + s) : l + s - l * s;
            const p = 2 * l - q;
            r = channel(p, q, h + 1 / 3);
            g = channel(p, q, h);
            b = channel(p, q, h - 1 / 3);
        }
        const byte = (v) => Math.min(255, Math.max(0, Math.round(v * 255)));
        return (byte(r) << 16) | (byte(g) << 8) | byte(b);
    }

    // The part colours of a bar given only its base colour, the way classic 3D controls
    // shade a face colour: hue and saturation stay, only the luminance L (0 to 1, the HLS
    // lightness (max + min) / 2) moves, towards white for the lit rings and towards black
    // for the shaded ones:
    //   face       = base
    //   3dlight    L + (1 - L) / 4      (outer top-left ring, a touch lighter than the face)
    //   highlight  L + (1 - L) * 3 / 4  (inner top-left ring)
    //   shadow     L * 3 / 5            (inner bottom-right ring)
    //   darkshadow L / 4                (outer bottom-right ring)
    //   arrow      black on a light face (L >= 1/2), white on a dark one
    //   track      the checker of face and highlight
    // Silver C0C0C0 thus gives D0D0D0, EFEFEF, 737373 and 303030 with a black arrow.
    function deriveColours(base) {
        const { h, l, s } = toHls(base);
        return {
            face: base,
            '3dlight': fromHls(h, l + (1 - l) / 4, s),
            highlight: fromHls(h, l + (1 - l) * 3 / 4, s),
            shadow: fromHls(h, l * 3 / 5, s),
            darkshadow: fromHls(h, l / 4, s),
            arrow: l >= 0.5 ? 0x000000 : 0xffffff,
        };
    }

    // One colour that stands for the checker of face and highlight where a bar can only take a
    // plain track colour: each channel the mean of the two, rounded up.
    function checkerTone(face, highlight) {
        let tone = 0;
        for (const shift of [16, 8, 0])
            tone |= (((face >> shift & 255) + (highlight >> shift & 255) + 1) >> 1) << shift;
        return tone;
    }
