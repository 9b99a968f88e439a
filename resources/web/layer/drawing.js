    // ---- Drawing ------------------------------------------------------------------------
    // The colours of a bar and the ::-webkit-scrollbar rules that draw it in the classic 3D
    // look. Pure: nothing here touches the page.

    // Parts nobody set wear the classic desktop scheme's 3D colours, as the old engine drew
    // them with the system colours.
    const systemColours = {
        face: 0xc0c0c0,
        '3dlight': 0xdfdfdf,
        highlight: 0xffffff,
        shadow: 0x808080,
        darkshadow: 0x000000,
        arrow: 0x000000,
    };

    // The colours the bar is drawn with, from the legacy values that apply to an element.
    // track is null when the classic checker of face and highlight fills the track.
    function resolveColours(legacy) {
        const fallback = legacy.base !== undefined ? deriveColours(legacy.base) : systemColours;
        const scheme = {};
        for (const part of ['face', '3dlight', 'highlight', 'shadow', 'darkshadow', 'arrow'])
            scheme[part] = legacy[part] !== undefined ? legacy[part] : fallback[part];
        scheme.track = legacy.track !== undefined ? legacy.track : null;
        return scheme;
    }

    // ---- Drawing ------------------------------------------------------------------------
    // The bar's shape (size, edges, buttons, glyphs, checker) is the table barGeometry, which
    // the program's export of the same bar reads as well.

    // The bar's colours reach its rules through custom properties set on its scroll-bar
    // parts, so that a new colour (a timer may step through thousands) only sets a few
    // properties and the rules that draw the bar stay as they are. Everything is drawn with
    // solid gradient layers: no images to decode and cache per colour.
    const barProperty = {
        face: '--quendrel-bar-face',
        '3dlight': '--quendrel-bar-3dlight',
        highlight: '--quendrel-bar-highlight',
        shadow: '--quendrel-bar-shadow',
        darkshadow: '--quendrel-bar-darkshadow',
        arrow: '--quendrel-bar-arrow',
        // The track's checker: the cells at (0, 0) and (1, 1) of each 2 x 2 tile and the
        // other two. Both are the track colour when one is set.
        trackEven: '--quendrel-bar-track-even',
        trackOdd: '--quendrel-bar-track-odd',
    };
    const barPropertyNames = Object.values(barProperty);

    // The custom property values of a bar with the colours `c` (see resolveColours).
    function barValues(c) {
        return {
            [barProperty.face]: hex(c.face),
            [barProperty['3dlight']]: hex(c['3dlight']),
            [barProperty.highlight]: hex(c.highlight),
            [barProperty.shadow]: hex(c.shadow),
            [barProperty.darkshadow]: hex(c.darkshadow),
            [barProperty.arrow]: hex(c.arrow),
            [barProperty.trackEven]: hex(c.track !== null ? c.track : c.highlight),
            [barProperty.trackOdd]: hex(c.track !== null ? c.track : c.face),
        };
    }

    function solid(part) {
        const colour = 'var(' + barProperty[part] + ')';
        return 'linear-gradient(' + colour + ',' + colour + ')';
    }

    // The arrow glyph pointing `direction`, its box at (left, top): one layer per row.
    function glyph(direction, left, top) {
        return barGeometry.glyphs[direction].map(([x, y, width, height]) =>
            solid('arrow') + ' ' + (left + x) + 'px ' + (top + y) + 'px/' + width + 'px ' + height + 'px');
    }

    // The raised edge of a button or thumb, and a pressed button's flat one, one pixel per
    // ring, as background layers.
    function edge(rings) {
        return rings.map((ring) => solid(ring.colour) + ' ' + ring.at + '/' + ring.size);
    }
    const raisedEdge = edge(barGeometry.raisedEdge);
    const flatEdge = edge(barGeometry.pressedEdge);

    function background(layers) {
        return 'background:' + layers.map((layer) => layer + ' no-repeat,').join('')
            + 'var(' + barProperty.face + ');';
    }

    // The parts of the bar, each a pseudo-element of the scrolling element.
    const barParts = ['', '-track', '-thumb', '-corner', '-button'];

    // The rules that draw the classic bar for the elements `selectors` match: buttons and
    // thumb with a raised edge; a pressed button goes flat with its glyph moved down and
    // right. The same for every bar: only the custom properties differ.
    function barRules(selectors) {
        const g = barGeometry;
        const sb = (suffix) => selectors.map((selector) => selector + '::-webkit-scrollbar' + suffix).join(',');
        const size = 'width:' + g.thickness + 'px;height:' + g.thickness + 'px;';
        // The checker's cells as the two track properties hold them.
        const cell = { face: barProperty.trackOdd, highlight: barProperty.trackEven };
        let css = sb('') + '{' + size + 'background:var(' + barProperty.face + ');}\n'
            + sb('-track') + '{background:repeating-conic-gradient(var(' + cell[g.checker.firstCell] + ') 0 25%,var('
            + cell[g.checker.secondCell] + ') 0 50%) 0 0/' + g.checker.tile + 'px ' + g.checker.tile + 'px;}\n'
            + sb('-thumb') + '{' + background(raisedEdge) + 'min-width:' + g.thumbMinimum + 'px;min-height:'
            + g.thumbMinimum + 'px;}\n'
            + sb('-corner') + '{background:var(' + barProperty.face + ');}\n'
            // The engine gives a bar buttons only through a rule for every button; the single
            // button form then hides the doubled ones.
            + sb('-button') + '{' + size + background(raisedEdge) + '}\n'
            + g.hiddenButtons.map((state) => sb('-button' + state)).join(',') + '{display:none;}\n';
        const shift = g.pressedShift;
        for (const { state, glyph: direction, left, top } of g.buttons) {
            const button = sb('-button:' + state);
            const pressed = sb('-button:' + state + ':active');
            css += button + '{' + background(glyph(direction, left, top).concat(raisedEdge)) + '}\n'
                + pressed + '{' + background(glyph(direction, left + shift, top + shift).concat(flatEdge)) + '}\n';
        }
        return css;
    }

    // The rule that holds one bar's colours, on every part of it.
    function barColourRule(selector, values) {
        return barParts.map((part) => selector + '::-webkit-scrollbar' + part).join(',') + '{'
            + barPropertyNames.map((name) => name + ':' + values[name] + ';').join('') + '}\n';
    }
