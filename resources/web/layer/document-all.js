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
