    // ---- State --------------------------------------------------------------------------
    // The drawing part of the layer for one document: what the page declares and scripts
    // assign, the sheets that draw the bars, and the redraw. Made when the page first turns
    // out to use a legacy colour.
    function makeLayer() {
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
            redraw: safeRedraw,
            scheduleRedraw,
            assign,
            assigned,
            // Whether any change to the element tree may move or change a drawn bar.
            followsTree: () => rules.length > 0 || drawsStructurally || scriptColours.size > 0,
            hasScriptColours: (element) => scriptColours.has(element),
        };
    }
