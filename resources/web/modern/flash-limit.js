    // ---- Flash limit --------------------------------------------------------------------
    // A change of colour counts as a flash as WCAG 2.3.1 counts them: a general flash, where
    // the relative luminance moves by a tenth or more and the darker colour is below 0.8, or a
    // red flash (WCAG 2.2's working definition of a transition involving a saturated red), to
    // or from a colour with R / (R + G + B) of 0.8 or more where max(0, R - G - B) x 320 moves
    // by more than 20, in linear values. Such changes are kept at least a third of a second
    // apart.

    const flashGap = 334;

    function linearChannels(colour) {
        const linear = (byte) => {
            const c = byte / 255;
            return c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
        };
        return [linear(colour >> 16 & 255), linear(colour >> 8 & 255), linear(colour & 255)];
    }

    function relativeLuminance(colour) {
        const [r, g, b] = linearChannels(colour);
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    }

    function generalFlash(from, to) {
        const a = relativeLuminance(from), b = relativeLuminance(to);
        return Math.abs(a - b) >= 0.1 && Math.min(a, b) < 0.8;
    }

    function redFacts(colour) {
        const [r, g, b] = linearChannels(colour);
        return { saturated: r + g + b > 0 && r / (r + g + b) >= 0.8, redness: Math.max(0, r - g - b) * 320 };
    }

    function redFlash(from, to) {
        const a = redFacts(from), b = redFacts(to);
        return (a.saturated || b.saturated) && Math.abs(a.redness - b.redness) > 20;
    }

    function flashes(from, to) {
        return generalFlash(from, to) || redFlash(from, to);
    }
