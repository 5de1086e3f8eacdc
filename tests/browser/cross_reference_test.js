'use strict';
// Cross-reference links in collapsible pages, in headless chromium: a call
// links to its definition's line and a click there follows it without
// opening or closing the block of its line; a name with two definitions
// leads to their list; a definition's name leads to the list of its uses,
// whose lines open the page at the use. Links are coloured as the code and
// not underlined; the lines' text is unchanged.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');

function setting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
}

const work = setting('BRENOK_LINKED_DIR');
const tree = path.join(work, 'tree');
const out = path.join(work, 'pages');

const sources = {
  'lib/util.h': '#define HALF(x) ((x) / 2)\nint twice(int x);\n',
  'lib/other.h': '#define HALF(x) ((x) >> 1)\n',
  'lib/util.c': 'int twice(int x)\n{\n  return x * 2;\n}\n',
  'src/main.c': 'static int helper(int v) { return v; }\n' +
    'int run(int n)\n{\n  if (n > 0) {\n    while (n) {\n' +
    '      n = twice(helper(n)) - HALF(n);\n    }\n  }\n  return n;\n}\n' +
    'int more(void)\n{\n' + '  helper(1);\n'.repeat(80) + '  return 0;\n}\n',
  'src/extra.c': 'int extra(void)\n{\n  return run(1) + more();\n}\n',
};

let browser;

before(async () => {
  fs.rmSync(work, { recursive: true, force: true });
  for (const [name, text] of Object.entries(sources)) {
    fs.mkdirSync(path.dirname(path.join(tree, name)), { recursive: true });
    fs.writeFileSync(path.join(tree, name), text);
  }
  execFileSync(setting('BRENOK_LINKED_PAGES'), [tree, out], { input: Object.keys(sources).join('\n') + '\n' });
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: setting('BRENOK_CHROMIUM'), headless: true, args });
});

after(async () => {
  if (browser) await browser.close();
});

function pageUrl(name, hash = '') {
  return pathToFileURL(path.join(out, name)).href + hash;
}

// The sections of a list page shown, by their anchors, and the links
// shown in them.
async function shownLists(page) {
  return page.evaluate(() => {
    const sections = Array.from(document.querySelectorAll('section'));
    const shown = sections.filter((s) => s.offsetParent !== null);
    return {
      all: sections.length,
      shown: shown.map((s) => s.id),
      links: shown.flatMap((s) => Array.from(s.querySelectorAll('a')).map((a) => [a.textContent, a.getAttribute('href')])),
    };
  });
}

// The number of lines shown.
async function shown(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('DIV')).filter((d) => d.offsetParent !== null).length);
}

test('a call follows its link without folding, and lists lead to definitions and uses', async () => {
  const page = await browser.newPage({ viewport: { width: 1000, height: 600 } });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  // The address opens the blocks around the line.
  await page.goto(pageUrl('src/main.c.htm', '#L6'), { waitUntil: 'load' });

  // The line reads as before, and its links look like the code around them.
  const line = page.locator('DIV', { hasText: 'n = twice(helper(n)) - HALF(n);' }).last();
  assert.match(await line.textContent(), /^ 00006:03.*n = twice\(helper\(n\)\) - HALF\(n\);$/);
  const helper = line.locator('a', { hasText: 'helper' });
  assert.equal(await helper.getAttribute('href'), '#L1');
  assert.equal(await helper.getAttribute('title'), 'static int helper(int v) \u2014 main.c:1');
  const looks = await helper.evaluate((a) => {
    const own = getComputedStyle(a);
    const around = getComputedStyle(a.parentNode);
    return { colour: own.color, around: around.color, decoration: own.textDecorationLine };
  });
  assert.equal(looks.colour, looks.around);
  assert.equal(looks.decoration, 'none');

  // A click follows the link and leaves the blocks as they were.
  const before = await shown(page);
  await helper.click();
  await page.waitForFunction(() => location.hash === '#L1');
  assert.equal(await shown(page), before);
  assert.ok(await line.isVisible());

  // One definition: its line on the other page.
  assert.equal(await line.locator('a', { hasText: 'twice' }).getAttribute('href'), '../lib/util.c.htm#L1');
  // Two definitions: their list, a section of its page shown alone.
  const half = line.locator('a', { hasText: 'HALF' });
  assert.equal(await half.getAttribute('title'), '2 definitions');
  assert.match(await half.getAttribute('href'), /^\.\.\/xref\/[0-9a-f]{2}\/[0-9a-f]{14}\.html#[0-9a-f]{16}$/);
  await half.click();
  await page.waitForLoadState('load');
  const definitions = await shownLists(page);
  assert.equal(definitions.shown.length, 1);
  assert.equal('#' + definitions.shown[0], await page.evaluate(() => location.hash));
  assert.deepEqual(definitions.links.sort(), [['lib/other.h:1', '../../lib/other.h.htm#L1'], ['lib/util.h:1', '../../lib/util.h.htm#L1']]);
  if (process.env.BRENOK_SCREENSHOT_LIST) await page.screenshot({ path: process.env.BRENOK_SCREENSHOT_LIST });

  // The definition of helper lists its 81 uses; a use's line opens its page there.
  await page.goto(pageUrl('src/main.c.htm'), { waitUntil: 'load' });
  const definition = page.locator('DIV', { hasText: 'static int helper(int v)' }).last().locator('a');
  assert.equal(await definition.getAttribute('title'), '81 uses');
  await definition.click();
  await page.waitForLoadState('load');
  // main.c's lists of uses (helper, run, more) share a page: helper's alone shows.
  const lists = await shownLists(page);
  assert.equal(lists.all, 3);
  assert.equal(lists.shown.length, 1);
  assert.equal('#' + lists.shown[0], await page.evaluate(() => location.hash));
  const text = await page.evaluate(() => document.body.innerText);
  assert.match(text, /^【参照一覧】static int helper\(int v\) — src\/main.c:1\n81 uses\n\nsrc\/main.c\n +6 {2}n = twice\(helper\(n\)\) - HALF\(n\);\n +13 {2}helper\(1\);/);
  assert.doesNotMatch(text, /int run\(int n\)/);
  if (process.env.BRENOK_SCREENSHOT) await page.screenshot({ path: process.env.BRENOK_SCREENSHOT });
  // Without an anchor the page shows every list.
  await page.goto(page.url().replace(/#.*/, ''), { waitUntil: 'load' });
  assert.equal((await shownLists(page)).shown.length, 3);
  await page.goBack();
  await page.locator('a', { hasText: /^92$/ }).click();
  await page.waitForFunction(() => location.hash === '#L92');
  const far = await page.evaluate(() => {
    const row = Array.from(document.querySelectorAll('DIV')).find((d) => d.textContent.startsWith(' 00092:'));
    const box = row.getBoundingClientRect();
    return { top: box.top, height: window.innerHeight };
  });
  assert.ok(far.top >= 0 && far.top < far.height, `line 92 in view: ${JSON.stringify(far)}`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the project page\'s index leads to definitions and uses, and its search finds a name', async () => {
  const page = await browser.newPage({ viewport: { width: 1000, height: 600 } });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(pageUrl('index.htm'), { waitUntil: 'load' });

  // An index entry: the name leads to the definition's line, the count to its uses.
  const row = (name) => page.evaluate((wanted) => {
    const links = Array.from(document.links).filter((a) => a.textContent === wanted && a.getAttribute('href').includes('#L'));
    return links.map((a) => ({ href: a.getAttribute('href'), title: a.title }));
  }, name);
  assert.deepEqual(await row('twice'), [{ href: 'lib/util.c.htm#L1', title: 'int twice(int x) \u2014 util.c:1' }]);
  const text = await page.evaluate(() => document.body.innerText);
  assert.match(text, /関数 +参照 +型 +ファイル\nextra +int +src\/extra.c\nmore +1 +int +src\/main.c\nrun +1 +int +src\/main.c\ntwice +2 +int +lib\/util.c/);
  // (The declaration in util.h counts as a use, as a code browser counts it.)
  const uses = page.locator('a[title="2 uses"]');
  assert.equal(await uses.count(), 1);
  if (process.env.BRENOK_SCREENSHOT_INDEX) await page.screenshot({ path: process.env.BRENOK_SCREENSHOT_INDEX });
  await uses.click();
  await page.waitForLoadState('load');
  assert.match(await page.evaluate(() => document.body.innerText), /^【参照一覧】int twice\(int x\) — lib\/util.c:1\n2 uses\n\nlib\/util.h\n +2 {2}int twice\(int x\);\nsrc\/main.c\n +6 {2}n = twice/);

  // The search lists what a typed beginning finds; Enter opens the first.
  await page.goto(pageUrl('index.htm'), { waitUntil: 'load' });
  const field = page.locator('#brenok-search');
  await field.type('h');
  const found = await page.evaluate(() => Array.from(document.querySelectorAll('#brenok-found a')).map((a) => a.textContent));
  assert.deepEqual(found, ['macro    HALF  lib/util.h:1', 'macro    HALF  lib/other.h:1', 'function helper  src/main.c:1']);
  if (process.env.BRENOK_SCREENSHOT_SEARCH) await page.screenshot({ path: process.env.BRENOK_SCREENSHOT_SEARCH });
  await field.fill('hel');
  await field.press('Enter');
  await page.waitForURL(/src\/main\.c\.htm#L1$/);
  assert.deepEqual(errors, []);
  await page.close();
});
