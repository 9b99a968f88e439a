    // ---- The page's raw style text ------------------------------------------------------
    // Finds the legacy declarations in the page's style text, which the engine itself drops.

    // The legacy parts, by property name part.
    const parts = ['base', 'face', 'track', '3dlight', 'arrow', 'highlight', 'shadow', 'darkshadow'];
    const legacyProperty = /^scrollbar-(base|face|track|3dlight|arrow|highlight|shadow|darkshadow)-color$/;
    const customProperty = (part) => '--quendrel-scrollbar-' + part;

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
