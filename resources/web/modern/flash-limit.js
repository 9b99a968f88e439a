    // ---- Flash limit --------------------------------------------------------------------
    // A change of colour counts as a flash when the relative luminance moves by a tenth or
    // more and the darker colour is below 0.8 (the general flash threshold of WCAG 2.3.1).
    // Such changes are kept at least a third of a second apart.

    const flashGap = 334;

    function relativeLuminance(colour) {
        const linear = (byte) => {
            const c = byte / 255;
            return c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour >> 16 & 255) + 0.7152 * linear(colour >> 8 & 255)
            + 0.0722 * linear(colour & 255);
    }

    function flashes(from, to) {
        const a = relativeLuminance(from), b = relativeLuminance(to);
        return Math.abs(a - b) >= 0.1 && Math.min(a, b) < 0.8;
    }
