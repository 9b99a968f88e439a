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

    const thickness = 16;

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

    // The classic arrow glyph: a solid triangle of rows 1, 3, 5 and 7 pixels wide, one layer
    // per row, in the box of 7 x 4 (up, down) or 4 x 7 (left, right) pixels at (left, top).
    function glyph(direction, left, top) {
        const layers = [];
        for (let row = 0; row < 4; ++row) {
            const from = 3 - row, length = 2 * row + 1;
            let x, y, width = 1, height = 1;
            if (direction === 'up' || direction === 'down') {
                x = left + from;
                y = top + (direction === 'up' ? row : 3 - row);
                width = length;
            } else {
                x = left + (direction === 'left' ? row : 3 - row);
                y = top + from;
                height = length;
            }
            layers.push(solid('arrow') + ' ' + x + 'px ' + y + 'px/' + width + 'px ' + height + 'px');
        }
        return layers;
    }

    // The raised edge of a button or thumb, one pixel per ring, as background layers so that
    // the corners come out as on the classic controls: the bottom-right rings run the full
    // length of their sides and the top-left rings stop short of them.
    const raisedEdge = [
        solid('darkshadow') + ' right top/1px 100%',
        solid('darkshadow') + ' left bottom/100% 1px',
        solid('shadow') + ' right 1px top 1px/1px calc(100% - 2px)',
        solid('shadow') + ' left 1px bottom 1px/calc(100% - 2px) 1px',
        solid('3dlight') + ' left top/1px calc(100% - 1px)',
        solid('3dlight') + ' left top/calc(100% - 1px) 1px',
        solid('highlight') + ' left 1px top 1px/1px calc(100% - 3px)',
        solid('highlight') + ' left 1px top 1px/calc(100% - 3px) 1px',
    ];

    // A pressed button is flat: one ring of shadow.
    const flatEdge = [
        solid('shadow') + ' left top/100% 1px',
        solid('shadow') + ' left bottom/100% 1px',
        solid('shadow') + ' left top/1px 100%',
        solid('shadow') + ' right top/1px 100%',
    ];

    function background(layers) {
        return 'background:' + layers.map((layer) => layer + ' no-repeat,').join('')
            + 'var(' + barProperty.face + ');';
    }

    // The parts of the bar, each a pseudo-element of the scrolling element.
    const barParts = ['', '-track', '-thumb', '-corner', '-button'];

    // The rules that draw the classic bar for the elements `selectors` match: 16-pixel
    // buttons and thumb with a raised edge, the glyph one pixel left of and above the
    // button's centre; a pressed button goes flat with the glyph one pixel down and right.
    // The same for every bar: only the custom properties differ.
    function barRules(selectors) {
        const sb = (suffix) => selectors.map((selector) => selector + '::-webkit-scrollbar' + suffix).join(',');
        let css = sb('') + '{width:' + thickness + 'px;height:' + thickness + 'px;background:var('
            + barProperty.face + ');}\n'
            // The checker fills each 2 x 2 tile: even cells at 90 to 180 and 270 to 360 degrees
            // around the tile's centre, odd cells in between.
            + sb('-track') + '{background:repeating-conic-gradient(var(' + barProperty.trackOdd + ') 0 25%,var('
            + barProperty.trackEven + ') 0 50%) 0 0/2px 2px;}\n'
            + sb('-thumb') + '{' + background(raisedEdge) + 'min-width:8px;min-height:8px;}\n'
            + sb('-corner') + '{background:var(' + barProperty.face + ');}\n'
            // The engine gives a bar buttons only through a rule for every button; the single
            // button form then hides the doubled ones.
            + sb('-button') + '{width:' + thickness + 'px;height:' + thickness + 'px;'
            + background(raisedEdge) + '}\n'
            + [':vertical:start:increment', ':vertical:end:decrement', ':horizontal:start:increment',
                ':horizontal:end:decrement'].map((state) => sb('-button' + state)).join(',') + '{display:none;}\n';
        const buttons = [
            ['vertical:start:decrement', 'up', 4, 6],
            ['vertical:end:increment', 'down', 4, 6],
            ['horizontal:start:decrement', 'left', 6, 4],
            ['horizontal:end:increment', 'right', 6, 4],
        ];
        for (const [state, direction, left, top] of buttons) {
            const button = sb('-button:' + state);
            const pressed = sb('-button:' + state + ':active');
            css += button + '{' + background(glyph(direction, left, top).concat(raisedEdge)) + '}\n'
                + pressed + '{' + background(glyph(direction, left + 1, top + 1).concat(flatEdge)) + '}\n';
        }
        return css;
    }

    // The rule that holds one bar's colours, on every part of it.
    function barColourRule(selector, values) {
        return barParts.map((part) => selector + '::-webkit-scrollbar' + part).join(',') + '{'
            + barPropertyNames.map((name) => name + ':' + values[name] + ';').join('') + '}\n';
    }
