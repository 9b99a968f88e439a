// Runs in every page of the preview views, in the page's own world, before the page's first
// element exists. The generated code was written for an engine that coloured scroll bars from
// the scrollbar-*-color properties and treated document.all as true; this engine drops the
// properties and treats document.all as false. Here the page's raw style text is read again,
// the classic 3D scroll bar is drawn with ::-webkit-scrollbar rules kept in adopted style
// sheets (never in the DOM), document.all is made true, and the scripting names
// (style.scrollbarBaseColor and its siblings) redraw the bar when assigned.
//
// Visible to the page: document.all, the eight style names, document.adoptedStyleSheets
// (holding the two sheets of this layer once the page uses a legacy colour) and the
// --quendrel-scrollbar-* and --quendrel-bar-* custom properties those sheets set.
//
// This runs before every document of the view, on the way to its load event, so what runs here
// at once is kept small: document.all, the style names and one animation frame request. The
// page is read in that first frame, before anything of it is painted (and, for most pages, after
// their load event); the drawing part (makeLayer) is compiled and built only when the page uses
// a legacy colour. Nothing is drawn before that frame, so a colour that a script assigns earlier
// is drawn in it, with the rest of the page.
(function () {
    'use strict';

    // The scripting names and the parts they set.
    const scriptNames = {
        scrollbarBaseColor: 'base',
        scrollbarFaceColor: 'face',
        scrollbarTrackColor: 'track',
        scrollbar3dLightColor: '3dlight',
        scrollbarArrowColor: 'arrow',
        scrollbarHighlightColor: 'highlight',
        scrollbarShadowColor: 'shadow',
        scrollbarDarkShadowColor: 'darkshadow',
    };

    // The drawing part, made when the page first turns out to use a legacy colour.
    let layer = null;
    // The page has been read in its first frame: from then on changes are followed as they
    // come.
    let started = false;

    // Follows the page's changes from its first frame on.
    let observer = null;

    function theLayer() {
        if (!layer) {
            layer = makeLayer();
            watchFully();
        }
        return layer;
    }

    function makeLayer() {
        // The legacy parts, by property name part.
        const parts = ['base', 'face', 'track', '3dlight', 'arrow', 'highlight', 'shadow', 'darkshadow'];
        const legacyProperty = /^scrollbar-(base|face|track|3dlight|arrow|highlight|shadow|darkshadow)-color$/;
        const customProperty = (part) => '--quendrel-scrollbar-' + part;

        // ---- Colour values ------------------------------------------------------------------

        let colourContext = null;

        function namedColour(text) {
            // Colour names and functional notations are left to the engine's own parser.
            if (!colourContext) {
                const canvas = typeof OffscreenCanvas === 'function'
                    ? new OffscreenCanvas(1, 1)
                    : document.createElement('canvas');
                colourContext = canvas.getContext('2d');
            }
            if (!colourContext)
                return null;
            for (const probe of ['#000000', '#ffffff']) {
                colourContext.fillStyle = probe;
                colourContext.fillStyle = text;
                const result = String(colourContext.fillStyle);
                if (result === probe)
                    continue; // not taken, or the probe itself: the other probe tells
                let match = /^#([0-9a-f]{6})$/i.exec(result);
                if (match)
                    return parseInt(match[1], 16);
                match = /^rgba?\((\d+),\s*(\d+),\s*(\d+)/.exec(result);
                if (match)
                    return (Number(match[1]) << 16) | (Number(match[2]) << 8) | Number(match[3]);
                return null;
            }
            return null;
        }

        // A legacy colour value as 0xRRGGBB, or null when it is none. Numbers (as scripts assign
        // them) are the colour's RRGGBB digits read as one number: 2000050 is 0x1E84B2. Texts may
        // be six or three hex digits with or without '#' (the generated code writes C0C0C0), a run
        // of decimal digits of any other length (a number written as text), a colour name or a
        // functional notation such as rgb(1, 2, 3).
        function parseColour(value) {
            if (typeof value === 'number') {
                if (!Number.isFinite(value) || value < 0)
                    return null;
                return Math.floor(value) % 0x1000000;
            }
            if (value === null || value === undefined)
                return null;
            const text = String(value).trim();
            let match = /^#?([0-9a-f]{6})$/i.exec(text);
            if (match)
                return parseInt(match[1], 16);
            match = /^#?([0-9a-f])([0-9a-f])([0-9a-f])$/i.exec(text);
            if (match)
                return parseInt(match[1] + match[1] + match[2] + match[2] + match[3] + match[3], 16);
            if (/^\d+$/.test(text))
                return Number(text) % 0x1000000;
            if (text === '' || /^#/.test(text) || /^(inherit|initial|unset|revert|currentcolor|transparent)$/i.test(text))
                return null;
            return namedColour(text);
        }

        function hex(colour) {
            return '#' + (0x1000000 + colour).toString(16).slice(1);
        }

        // ---- Derived colours ----------------------------------------------------------------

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

        // ---- The page's raw style text ------------------------------------------------------

        // Index just past the block that opens at text[open] ('{'), or text.length.
        function blockEnd(text, open) {
            let depth = 0;
            for (let i = open; i < text.length; ++i) {
                const ch = text[i];
                if (ch === '"' || ch === "'") {
                    i = stringEnd(text, i);
                } else if (ch === '{') {
                    ++depth;
                } else if (ch === '}') {
                    if (--depth === 0)
                        return i + 1;
                }
            }
            return text.length;
        }

        function stringEnd(text, open) {
            for (let i = open + 1; i < text.length; ++i) {
                if (text[i] === '\\')
                    ++i;
                else if (text[i] === text[open] || text[i] === '\n')
                    return i;
            }
            return text.length;
        }

        // Splits at `separator` outside strings, brackets and parentheses.
        function splitTopLevel(text, separator) {
            const pieces = [];
            let depth = 0, start = 0;
            for (let i = 0; i < text.length; ++i) {
                const ch = text[i];
                if (ch === '"' || ch === "'")
                    i = stringEnd(text, i);
                else if (ch === '(' || ch === '[')
                    ++depth;
                else if ((ch === ')' || ch === ']') && depth > 0)
                    --depth;
                else if (ch === separator && depth === 0) {
                    pieces.push(text.slice(start, i));
                    start = i + 1;
                }
            }
            pieces.push(text.slice(start));
            return pieces;
        }

        // The legacy declarations of a declaration block as { part: { colour, important } };
        // values that are no colour are dropped as the old engine dropped them.
        function legacyDeclarations(block) {
            const found = {};
            for (const declaration of splitTopLevel(block, ';')) {
                const colon = declaration.indexOf(':');
                if (colon < 0)
                    continue;
                const match = legacyProperty.exec(declaration.slice(0, colon).trim().toLowerCase());
                if (!match)
                    continue;
                let value = declaration.slice(colon + 1).trim();
                const important = /!\s*important$/i.test(value);
                if (important)
                    value = value.replace(/!\s*important$/i, '').trim();
                const colour = parseColour(value);
                if (colour !== null)
                    found[match[1]] = { colour, important };
            }
            return found;
        }

        // The style rules with legacy declarations, each with the @media / @supports conditions
        // around it: [{ selector, conditions, declarations }].
        function legacyRules(text, conditions, rules) {
            let pos = 0;
            while (pos < text.length) {
                let i = pos;
                while (i < text.length && text[i] !== '{' && text[i] !== ';' && text[i] !== '}') {
                    if (text[i] === '"' || text[i] === "'")
                        i = stringEnd(text, i);
                    ++i;
                }
                if (i >= text.length)
                    break;
                const prelude = text.slice(pos, i).trim();
                if (text[i] !== '{') {
                    pos = i + 1; // an at-rule statement or a stray brace
                    continue;
                }
                const end = blockEnd(text, i);
                const inner = text.slice(i + 1, Math.max(i + 1, end - 1));
                if (prelude.startsWith('@')) {
                    if (/^@(media|supports)\b/i.test(prelude))
                        legacyRules(inner, conditions.concat([prelude]), rules);
                } else if (prelude) {
                    const declarations = legacyDeclarations(inner);
                    if (Object.keys(declarations).length)
                        rules.push({ selector: prelude, conditions, declarations });
                }
                pos = end;
            }
            return rules;
        }

        function sheetText(text) {
            return text.replace(/\/\*[\s\S]*?(\*\/|$)/g, ' ').replace(/<!--|-->/g, ' ');
        }

        // ---- State --------------------------------------------------------------------------

        // The legacy rules of the page, cascaded by the engine itself: each becomes a rule that
        // sets custom properties with the same selector, conditions and !important, and every
        // element is reset first, so that the properties do not inherit. The computed values then
        // say which legacy colours apply to an element.
        const cascadeSheet = new CSSStyleSheet();
        // The ::-webkit-scrollbar rules that draw the bars.
        const drawingSheet = new CSSStyleSheet();

        let styleText = null;
        let rules = [];
        // All the rules are a lone type selector outside any @media or @supports (as the
        // generated code writes them): they weigh the same, so their cascade is their order with
        // !important first, and the colours are cascaded here rather than read back from the
        // engine, which would have to restyle the page at once.
        let typeRules = false;
        // The bars drawn, in the order of their rules in the drawing sheet: [{ element, selector,
        // fixed, values, rule }] with the colours from the style text and attributes (fixed), the
        // custom property values drawn and the rule that holds them.
        let drawnBars = [];
        const drawnByElement = new Map();
        let drawnSelectors = '';
        let drawsStructurally = false; // some element is addressed by its position in the tree
        let redrawPending = false;

        // Colours assigned through the scripting names: element -> { part: colour }.
        const scriptColours = new Map();
        // The same for declarations whose element is unknown (e.g. a rule's style object).
        const looseColours = new WeakMap();
        const declarationOwners = new WeakMap();

        const nativeStyle = [HTMLElement, SVGElement]
            .map((type) => Object.getOwnPropertyDescriptor(type.prototype, 'style'))
            .filter((descriptor) => descriptor && descriptor.get)
            .map((descriptor) => descriptor.get);

        function inlineStyleOf(element) {
            for (const getter of nativeStyle) {
                try {
                    return getter.call(element);
                } catch (e) {
                    // not this kind of element
                }
            }
            return null;
        }

        function ownerOf(declaration) {
            if (declaration.parentRule)
                return null; // a style sheet rule's declarations, not an element's
            const known = declarationOwners.get(declaration);
            if (known && known.isConnected)
                return known;
            const candidates = [document.documentElement, document.body];
            for (const element of candidates) {
                if (element && inlineStyleOf(element) === declaration) {
                    declarationOwners.set(declaration, element);
                    return element;
                }
            }
            for (const element of document.getElementsByTagName('*')) {
                if (inlineStyleOf(element) === declaration) {
                    declarationOwners.set(declaration, element);
                    return element;
                }
            }
            return null;
        }

        function collectStyleText() {
            let text = '';
            for (const style of document.getElementsByTagName('style')) {
                const type = style.getAttribute('type');
                if (type && !/^\s*text\/css\s*$/i.test(type))
                    continue;
                if (style.sheet && style.sheet.disabled)
                    continue;
                const raw = style.textContent || '';
                if (!/scrollbar-/i.test(raw))
                    continue; // nothing for this layer: left unparsed
                const media = style.getAttribute('media');
                const content = sheetText(raw);
                text += media && media.trim() ? '@media ' + media + '{' + content + '}\n' : content + '\n';
            }
            return text;
        }

        function cascadeCss(legacy) {
            let css = '*{' + parts.map((part) => customProperty(part) + ':initial;').join('') + '}\n';
            for (const rule of legacy) {
                let body = rule.selector + '{';
                for (const [part, declaration] of Object.entries(rule.declarations))
                    body += customProperty(part) + ':' + hex(declaration.colour) + (declaration.important ? ' !important;' : ';');
                body += '}';
                for (let i = rule.conditions.length - 1; i >= 0; --i)
                    body = rule.conditions[i] + '{' + body + '}';
                css += body + '\n';
            }
            return css;
        }

        // Adds a rule's declarations to those that apply to an element, rules taken in their
        // order: a later declaration wins unless the one before is !important and it is not.
        function cascade(cascaded, element, declarations) {
            const applied = cascaded.get(element) || {};
            for (const [part, declaration] of Object.entries(declarations)) {
                if (!applied[part] || declaration.important || !applied[part].important)
                    applied[part] = declaration;
            }
            cascaded.set(element, applied);
        }

        // The legacy colours that the page's markup gives an element: its style sheets' rules,
        // overridden by its style attribute. What scripts assigned overrides both.
        function markupColoursOf(element, cascaded) {
            const legacy = {};
            if (typeRules) {
                for (const [part, declaration] of Object.entries(cascaded.get(element) || {}))
                    legacy[part] = declaration.colour;
            } else if (rules.length) {
                const computed = getComputedStyle(element);
                for (const part of parts) {
                    const value = parseColour(computed.getPropertyValue(customProperty(part)));
                    if (value !== null)
                        legacy[part] = value;
                }
            }
            if (hasLegacyInlineStyle(element)) {
                for (const [part, declaration] of Object.entries(legacyDeclarations(element.getAttribute('style'))))
                    legacy[part] = declaration.colour;
            }
            return legacy;
        }

        // A selector for just this element, without changing the element. The engine matches
        // the scroll-bar pseudo-classes only behind type selectors here (not behind :root), so
        // the path is spelt with element names.
        function selectorFor(element) {
            if (element === document.body && element.parentElement === document.documentElement)
                return 'body';
            let selector = '';
            for (let node = element; node; node = node.parentElement) {
                let step = CSS.escape(node.localName);
                if (node !== document.documentElement) {
                    let index = 1;
                    for (let sibling = node.previousElementSibling; sibling; sibling = sibling.previousElementSibling)
                        ++index;
                    step += ':nth-child(' + index + ')';
                    drawsStructurally = true;
                }
                selector = step + (selector ? '>' + selector : '');
            }
            return selector;
        }

        function adoptSheets() {
            const adopted = document.adoptedStyleSheets;
            if (adopted.includes(cascadeSheet) && adopted.includes(drawingSheet))
                return;
            document.adoptedStyleSheets = adopted
                .filter((sheet) => sheet !== cascadeSheet && sheet !== drawingSheet)
                .concat([cascadeSheet, drawingSheet]);
        }

        function redraw() {
            redrawPending = false;
            if (!document.documentElement)
                return;
            const text = collectStyleText();
            if (text !== styleText) {
                styleText = text;
                rules = /scrollbar-/i.test(text) ? legacyRules(text, [], []) : [];
                typeRules = rules.every(
                    (rule) => !rule.conditions.length && /^[a-z][a-z0-9-]*$/i.test(rule.selector));
                cascadeSheet.replaceSync(rules.length ? cascadeCss(rules) : '');
                if (rules.length && !typeRules)
                    adoptSheets(); // the cascade must be in place before it is read below
            }

            const targets = new Set();
            const cascaded = new Map(); // element -> { part: declaration }, for typeRules
            for (const rule of rules) {
                try {
                    for (const element of document.querySelectorAll(rule.selector)) {
                        targets.add(element);
                        if (typeRules)
                            cascade(cascaded, element, rule.declarations);
                    }
                } catch (e) {
                    // a selector this engine does not know matches nothing
                }
            }
            for (const element of document.querySelectorAll('[style*="scrollbar-" i]')) {
                if (hasLegacyInlineStyle(element))
                    targets.add(element);
            }
            for (const element of scriptColours.keys()) {
                if (element.isConnected)
                    targets.add(element);
                else
                    scriptColours.delete(element);
            }

            drawsStructurally = false;
            const bars = [];
            for (const element of targets) {
                const fixed = markupColoursOf(element, cascaded);
                const legacy = Object.assign({}, fixed, scriptColours.get(element));
                if (Object.keys(legacy).length) {
                    bars.push({ element, selector: selectorFor(element), fixed,
                        values: barValues(resolveColours(legacy)), rule: null });
                }
            }
            const selectors = bars.map((bar) => bar.selector).join('\n');
            if (selectors !== drawnSelectors || !drawnBars.every((bar) => bar.rule)) {
                // Other elements: the rules are written anew, each bar's colours first.
                drawingSheet.replaceSync(bars.map((bar) => barColourRule(bar.selector, bar.values)).join('')
                    + (bars.length ? barRules(bars.map((bar) => bar.selector)) : ''));
                drawnSelectors = selectors;
                const written = drawingSheet.cssRules;
                bars.forEach((bar, i) => {
                    bar.rule = written[i] && written[i].style ? written[i] : null;
                });
            } else {
                bars.forEach((bar, i) => {
                    bar.rule = drawnBars[i].rule;
                    setBarValues(bar.rule, drawnBars[i].values, bar.values);
                });
            }
            drawnBars = bars;
            drawnByElement.clear();
            for (const bar of bars)
                drawnByElement.set(bar.element, bar);
            // Again on every redraw: the page may have set document.adoptedStyleSheets itself.
            if (rules.length || bars.length)
                adoptSheets();
        }

        function setBarValues(rule, before, after) {
            for (const name of barPropertyNames) {
                if (before[name] !== after[name])
                    rule.style.setProperty(name, after[name]);
            }
        }

        // A new colour assigned to an element whose bar is drawn: only its custom properties
        // change. False when the bar must be drawn anew.
        function recolour(element) {
            const bar = drawnByElement.get(element);
            if (!bar || !bar.rule || redrawPending || !bar.element.isConnected)
                return false;
            const legacy = Object.assign({}, bar.fixed, scriptColours.get(element));
            if (!Object.keys(legacy).length)
                return false;
            const values = barValues(resolveColours(legacy));
            setBarValues(bar.rule, bar.values, values);
            bar.values = values;
            adoptSheets();
            return true;
        }

        function safeRedraw() {
            try {
                redraw();
            } catch (e) {
                // Never let the page see an error of ours; the bar keeps its last look.
            }
        }

        function scheduleRedraw() {
            if (redrawPending)
                return;
            redrawPending = true;
            requestAnimationFrame(() => {
                if (redrawPending) // not drawn meanwhile by an assignment
                    safeRedraw();
            });
        }

        // ---- Scripting names ----------------------------------------------------------------

        function assign(declaration, part, value) {
            const owner = ownerOf(declaration);
            const cleared = value === null || value === undefined || value === '';
            const colour = cleared ? null : parseColour(value);
            if (!cleared && colour === null)
                return; // not a colour: the old value stays
            if (!owner) {
                const colours = looseColours.get(declaration) || {};
                if (cleared)
                    delete colours[part];
                else
                    colours[part] = colour;
                looseColours.set(declaration, colours);
                return;
            }
            const colours = scriptColours.get(owner) || {};
            if (cleared)
                delete colours[part];
            else
                colours[part] = colour;
            if (Object.keys(colours).length)
                scriptColours.set(owner, colours);
            else
                scriptColours.delete(owner);
            // Drawn at once, so that a timer stepping the colour shows every step. Before the
            // page's first frame nothing is shown yet: that frame draws it (see start()).
            if (!recolour(owner) && started)
                safeRedraw();
        }

        function assigned(declaration, part) {
            const owner = ownerOf(declaration);
            const colours = owner ? scriptColours.get(owner) : looseColours.get(declaration);
            if (colours && colours[part] !== undefined)
                return hex(colours[part]);
            if (owner && hasLegacyInlineStyle(owner)) {
                const declared = legacyDeclarations(owner.getAttribute('style'))[part];
                if (declared)
                    return hex(declared.colour);
            }
            return '';
        }

        return {
            parseColour,
            deriveColours,
            resolveColours,
            hex,
            legacyRules: (text) => legacyRules(sheetText(text), [], []),
            redraw: safeRedraw,
            scheduleRedraw,
            assign,
            assigned,
            // Whether any change to the element tree may move or change a drawn bar.
            followsTree: () => rules.length > 0 || drawsStructurally || scriptColours.size > 0,
            hasScriptColours: (element) => scriptColours.has(element),
        };
    }

    // ---- Following the page -------------------------------------------------------------

    function hasLegacyInlineStyle(element) {
        const text = element.getAttribute && element.getAttribute('style');
        return !!text && /scrollbar-/i.test(text);
    }

    // Whether the page's markup uses a legacy colour anywhere: a style element's text or a
    // style attribute that names one.
    function markupUsesLegacy() {
        for (const style of document.getElementsByTagName('style')) {
            if (/scrollbar-/i.test(style.textContent || ''))
                return true;
        }
        return document.querySelector('[style*="scrollbar-" i]') !== null;
    }

    function styleElementOf(node) {
        for (; node; node = node.parentNode) {
            if (node.nodeName && node.nodeName.toLowerCase() === 'style')
                return node;
        }
        return null;
    }

    function insideStyle(node) {
        return styleElementOf(node) !== null;
    }

    function touchesLegacy(node) {
        if (node.nodeType !== Node.ELEMENT_NODE)
            return false;
        if (node.localName === 'style' || hasLegacyInlineStyle(node))
            return true;
        return !!node.querySelector('style,[style*="scrollbar-" i]');
    }

    function mutationsMatter(records) {
        for (const record of records) {
            if (record.type === 'attributes') {
                const before = record.oldValue || '';
                const after = record.target.getAttribute('style') || '';
                if (/scrollbar-/i.test(before + after) || (layer && layer.hasScriptColours(record.target)))
                    return true;
            } else if (insideStyle(record.target)) {
                return true;
            } else if (record.type === 'childList') {
                if (layer && layer.followsTree())
                    return true;
                for (const node of record.addedNodes) {
                    if (touchesLegacy(node))
                        return true;
                }
                for (const node of record.removedNodes) {
                    if (touchesLegacy(node))
                        return true;
                }
            }
        }
        return false;
    }


    // Until the page uses a legacy colour, only what could bring one in is watched: added
    // nodes, style attributes as they now read, and the text of style elements. Every text
    // change of the page and the old value of every restyled element matter only once bars
    // are drawn (a colour taken away must be noticed); keeping them on an ordinary page would
    // slow down every frame of a page that restyles many elements.
    const lightWatch = { childList: true, subtree: true, attributes: true, attributeFilter: ['style'] };
    const styleTextWatch = { childList: true, subtree: true, characterData: true };
    const fullWatch = {
        childList: true,
        subtree: true,
        characterData: true,
        attributes: true,
        attributeFilter: ['style'],
        attributeOldValue: true,
    };

    function watchFully() {
        if (observer)
            observer.observe(document, fullWatch);
    }

    function watchStyleText(node) {
        if (node.nodeType !== Node.ELEMENT_NODE)
            return;
        if (node.localName === 'style')
            observer.observe(node, styleTextWatch);
        for (const style of node.getElementsByTagName('style'))
            observer.observe(style, styleTextWatch);
    }

    function hasLegacyStyleText(style) {
        return !!style && /scrollbar-/i.test(style.textContent || '');
    }

    // Whether node brings a legacy colour into the page: as a style element, through its style
    // attribute, or through either of these further down.
    function bringsLegacy(node) {
        if (node.nodeType !== Node.ELEMENT_NODE)
            return false;
        if (hasLegacyInlineStyle(node) || (node.localName === 'style' && hasLegacyStyleText(node)))
            return true;
        if (node.querySelector('[style*="scrollbar-" i]'))
            return true;
        for (const style of node.getElementsByTagName('style')) {
            if (hasLegacyStyleText(style))
                return true;
        }
        return false;
    }

    // The light watch's records: whether the page now uses a legacy colour. New style
    // elements are watched from here on.
    function recordsBringLegacy(records) {
        const seen = new Set();
        let brings = false;
        for (const record of records) {
            if (record.type === 'attributes') {
                if (!brings && !seen.has(record.target)) {
                    seen.add(record.target);
                    brings = hasLegacyInlineStyle(record.target);
                }
                continue;
            }
            const style = styleElementOf(record.target);
            if (style) {
                if (!brings && !seen.has(style)) {
                    seen.add(style);
                    brings = hasLegacyStyleText(style);
                }
                continue;
            }
            for (const node of record.addedNodes) {
                watchStyleText(node);
                brings = brings || bringsLegacy(node);
            }
        }
        return brings;
    }

    // ---- document.all -------------------------------------------------------------------

    // A true document.all: the engine's own collection behind a callable object, so that
    // `if (document.all)`, document.all(id), document.all[id], document.all.length,
    // document.all.item(...) and document.all.tags(name) all work.
    function makeAll(doc, collection) {
        const call = (name, index) => {
            if (index !== undefined) {
                const named = collection.namedItem(String(name));
                if (named && typeof named.length === 'number' && !named.nodeType)
                    return named[index] || null;
                return Number(index) === 0 ? named : null;
            }
            if (name === undefined)
                return null;
            const found = collection.item(name);
            return found === undefined ? null : found;
        };
        const methods = {
            item: (...args) => call(...args),
            namedItem: (name) => collection.namedItem(String(name)),
            tags: (name) => doc.getElementsByTagName(String(name)),
            [Symbol.iterator]: function* () {
                for (let i = 0; i < collection.length; ++i)
                    yield collection[i];
            },
        };
        const isIndex = (key) => typeof key === 'string' && /^(0|[1-9]\d*)$/.test(key);
        return new Proxy(call, {
            apply: (target, self, args) => call(...args),
            get(target, key) {
                if (Object.prototype.hasOwnProperty.call(methods, key))
                    return methods[key];
                if (key === 'length')
                    return collection.length;
                if (key === Symbol.toStringTag)
                    return 'HTMLAllCollection';
                if (typeof key === 'symbol')
                    return undefined;
                const value = collection[key];
                return typeof value === 'function' ? value.bind(collection) : value;
            },
            has(target, key) {
                return Object.prototype.hasOwnProperty.call(methods, key) || key === 'length' || key in collection;
            },
            ownKeys() {
                const keys = [];
                for (let i = 0; i < collection.length; ++i)
                    keys.push(String(i));
                return keys;
            },
            getOwnPropertyDescriptor(target, key) {
                if (isIndex(key) && Number(key) < collection.length)
                    return { value: collection[key], writable: false, enumerable: true, configurable: true };
                return undefined;
            },
            set: () => true,
            defineProperty: () => false,
            deleteProperty: () => true,
        });
    }

    // ---- Installation -------------------------------------------------------------------

    // The page's first frame: the page as parsed so far is read once, and from here on its
    // changes are followed (the rest of the parsing among them).
    function start() {
        if (started)
            return;
        started = true;
        try {
            if (layer || markupUsesLegacy())
                theLayer().redraw();
        } catch (e) {
            // see safeRedraw
        }
        observer = new MutationObserver((records) => {
            try {
                if (layer ? mutationsMatter(records) : recordsBringLegacy(records))
                    theLayer().scheduleRedraw();
            } catch (e) {
                theLayer().scheduleRedraw();
            }
        });
        if (layer) {
            watchFully();
        } else {
            observer.observe(document, lightWatch);
            watchStyleText(document.documentElement || document);
        }
    }

    function install() {
        const allDescriptor = Object.getOwnPropertyDescriptor(Document.prototype, 'all');
        if (allDescriptor && allDescriptor.get && allDescriptor.configurable) {
            const nativeAll = allDescriptor.get;
            const wrappers = new WeakMap();
            Object.defineProperty(Document.prototype, 'all', {
                configurable: true,
                enumerable: allDescriptor.enumerable,
                get() {
                    let wrapper = wrappers.get(this);
                    if (!wrapper) {
                        wrapper = makeAll(this, nativeAll.call(this));
                        wrappers.set(this, wrapper);
                    }
                    return wrapper;
                },
            });
        }

        for (const [name, part] of Object.entries(scriptNames)) {
            if (Object.getOwnPropertyDescriptor(CSSStyleDeclaration.prototype, name))
                continue;
            Object.defineProperty(CSSStyleDeclaration.prototype, name, {
                configurable: true,
                enumerable: true,
                get() {
                    try {
                        return theLayer().assigned(this, part);
                    } catch (e) {
                        return '';
                    }
                },
                set(value) {
                    try {
                        theLayer().assign(this, part, value);
                    } catch (e) {
                        // see safeRedraw
                    }
                },
            });
        }

        requestAnimationFrame(() => start());
    }

    // The tests evaluate this file in a world of their own with an exports object defined
    // first, and get the pure functions instead of an installed layer.
    if (typeof quendrelLegacyLayerExports === 'object' && quendrelLegacyLayerExports) {
        const made = makeLayer();
        Object.assign(quendrelLegacyLayerExports, {
            parseColour: made.parseColour,
            deriveColours: made.deriveColours,
            resolveColours: made.resolveColours,
            hex: made.hex,
            legacyRules: made.legacyRules,
        });
        return;
    }
    if (Object.getOwnPropertyDescriptor(CSSStyleDeclaration.prototype, 'scrollbarBaseColor'))
        return; // already in place in this world
    try {
        install();
    } catch (e) {
        // A page that cannot take the layer shows as it would without it.
    }
})();
