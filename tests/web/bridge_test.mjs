// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge between the program and the page agrees on both sides: every call the program
// makes (caza_page_* in host/web/page_bridge.h) has its side in page_bridge.js, taking as many
// arguments, and that side calls a method page.js's Module.cazaPage has; every call the page
// makes (Module._caza_web_*, in any of its scripts) is one the header exports, with as many
// arguments, and every export is called by the page.
//
// Usage: node bridge_test.mjs [SOURCE_FOLDER]   (default: the repository holding this file)
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const source = process.argv[2] || join(dirname(fileURLToPath(import.meta.url)), '../..');
const read = (path) => readFileSync(join(source, path), 'utf8');
const header = read('host/web/page_bridge.h');
const library = read('host/web/page_bridge.js');
const pageScript = read('host/web/page/page.js');
// Every script of the page, where the calls to the program are.
const pageScripts = readdirSync(join(source, 'host/web/page')).filter((f) => f.endsWith('.js'))
  .map((f) => read(join('host/web/page', f))).join('\n');

// The functions the header declares: name, how many parameters, exported or not.
function declared() {
  const found = new Map();
  const declaration = /^(CAZA_PAGE_EXPORT )?[\w\s*]*?\b(caza_(?:page|web)_\w+)\(([^)]*)\);/gm;
  for (const [, exported, name, params] of header.matchAll(declaration)) {
    const count = /^\s*(void)?\s*$/.test(params) ? 0 : params.split(',').length;
    found.set(name, { count, exported: Boolean(exported) });
  }
  return found;
}

// The library's functions, as emscripten's mergeInto receives them (its own helpers, named
// with a $, left out).
function libraryFunctions() {
  let merged = null;
  new Function('mergeInto', 'LibraryManager', library)((_, entries) => { merged = entries; }, {});
  return Object.fromEntries(Object.entries(merged).filter(([k, v]) =>
    typeof v === 'function' && !k.includes('__') && !k.startsWith('$')));
}

// The methods of the object page.js hands the program as Module.cazaPage.
function pageMethods() {
  const block = pageScript.match(/\n {2}const page = \{\n([\s\S]*?)\n {2}\};/);
  assert.ok(block, 'page.js defines `const page = {...}`');
  return new Set([...block[1].matchAll(/^ {4}(\w+)\s*(?:\(|:|,)/gm)].map((m) => m[1]));
}

// How many arguments each of the page's calls of `Module._NAME` passes (through toProgram too).
function pageCalls() {
  const calls = [];
  const pageScript = pageScripts;
  for (const m of pageScript.matchAll(/(toProgram\()?(?:Module|program)\._(caza_web_\w+)\b/g)) {
    let at = m.index + m[0].length;
    if (!m[1] && pageScript[at] !== '(') {
      calls.push({ name: m[2], count: null }); // handed on, not called here
      continue;
    }
    if (!m[1]) at++;
    // The arguments up to the closing parenthesis, split at the outermost commas.
    const parts = [''];
    for (let depth = 0; at < pageScript.length; at++) {
      const c = pageScript[at];
      if (')]}'.includes(c) && depth-- === 0) break;
      if ('([{'.includes(c)) depth++;
      if (c === ',' && depth === 0) parts.push('');
      else parts[parts.length - 1] += c;
    }
    if (m[1]) parts.shift(); // what comes before the first comma: nothing
    const count = parts.length === 1 && parts[0].trim() === '' ? 0 : parts.length;
    calls.push({ name: m[2], count });
  }
  return calls;
}

const camelCase = (name) => name.replace(/_([a-z])/g, (_, c) => c.toUpperCase());

test("every call of the program's has its side in the library, calling a method of the page", () => {
  const imports = [...declared()].filter(([, d]) => !d.exported);
  const functions = libraryFunctions();
  const methods = pageMethods();
  assert.ok(imports.length > 0);
  assert.deepEqual(Object.keys(functions).sort(), imports.map(([name]) => name).sort(),
    'page_bridge.js and page_bridge.h list the same calls');
  for (const [name, { count }] of imports) {
    assert.equal(functions[name].length, count, `${name}: as many arguments on both sides`);
    const method = camelCase(name.replace(/^caza_page_/, ''));
    assert.match(functions[name].toString(), new RegExp(`Module\\.cazaPage\\.${method}\\(`),
      `${name} calls Module.cazaPage.${method}`);
    assert.ok(methods.has(method), `page.js's Module.cazaPage has ${method}`);
  }
});

test('every call of the page is one the program exports, and every export is called', () => {
  const exports = new Map([...declared()].filter(([, d]) => d.exported));
  const calls = pageCalls();
  assert.ok(exports.size > 0);
  for (const call of calls) {
    assert.ok(exports.has(call.name), `${call.name} is exported by page_bridge.h`);
    if (call.count !== null) {
      assert.equal(call.count, exports.get(call.name).count, `page.js calls ${call.name} with ` +
        'as many arguments as it takes');
    }
  }
  assert.deepEqual([...new Set(calls.map((c) => c.name))].sort(), [...exports.keys()].sort(),
    'the page calls every export');
});
