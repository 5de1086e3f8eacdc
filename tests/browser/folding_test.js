'use strict';
// Opens collapsible reports made by brenok-report in headless chromium and
// checks what folds and unfolds: what shows at load, what a mouse-down on a
// block line opens and closes, the Java page's first block, and the index
// links of a page set.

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

const pagesDir = setting('BRENOK_PAGES_DIR');

// Writes the collapsible report of a fixture with brenok-report; returns
// the URL of the page to open (a single page, or the frameset page).
function makeReport(fixture, frame) {
  const args = ['--target', 'wwwx', '--encoding', 'UTF-8', '--output', pagesDir];
  if (frame) args.push('--frame');
  args.push(path.join(setting('BRENOK_FIXTURES'), fixture));
  const opened = execFileSync(setting('BRENOK_REPORT'), args, { encoding: 'utf8' }).trim();
  return pathToFileURL(opened).href;
}

let browser;

before(async () => {
  fs.rmSync(pagesDir, { recursive: true, force: true });
  fs.mkdirSync(pagesDir, { recursive: true });
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({
    executablePath: setting('BRENOK_CHROMIUM'),
    headless: true,
    args,
  });
});

after(async () => {
  if (browser) await browser.close();
});

async function openPage(url, viewport = { width: 1400, height: 900 }) {
  const page = await browser.newPage({ viewport });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url, { waitUntil: 'load' });
  return { page, errors };
}

// Every DIV of the page in order: id, class and whether it is shown.
function blocks(page) {
  return page.evaluate(() =>
    Array.from(document.getElementsByTagName('DIV')).map((div) => ({
      id: div.id,
      cls: div.className,
      shown: getComputedStyle(div).display !== 'none',
    })),
  );
}

async function shownIds(page) {
  return (await blocks(page)).filter((b) => b.shown && b.id).map((b) => b.id);
}

function idsOf(list, predicate) {
  return list.filter(predicate).map((b) => b.id);
}

// A real mouse-down on the block line itself: at its right end, past the
// text, where no coloured run lies.
async function mouseDownOn(page, id) {
  const box = await page.locator(`#${id}`).boundingBox();
  assert.ok(box, `${id} is shown`);
  const x = box.x + box.width - 4;
  const y = box.y + box.height / 2;
  const hit = await page.evaluate(([px, py]) => document.elementFromPoint(px, py).id, [x, y]);
  assert.equal(hit, id, 'the mouse is over the block line');
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.up();
}

test('C page: levels open and close on mouse-down', async () => {
  const { page, errors } = await openPage(makeReport('nested.c', false));
  const all = await blocks(page);
  const level1 = idsOf(all, (b) => b.cls === 'ex1');
  assert.deepEqual(level1, ['mn0001', 'mn0002', 'mn0003', 'mn0004', 'mn0005', 'mn0006']);

  // At load: the lines outside every block and the level-1 lines only.
  assert.ok(all.filter((b) => !b.id).every((b) => b.shown), 'plain lines are shown');
  assert.deepEqual(await shownIds(page), level1);

  const children = ['mn0001_0001', 'mn0001_0002', 'mn0001_0003', 'mn0001_0004'];
  await mouseDownOn(page, 'mn0001');
  assert.deepEqual(await shownIds(page), ['mn0001', ...children, ...level1.slice(1)],
    'a mouse-down opens the direct children only');

  await mouseDownOn(page, 'mn0001_0002');
  const opened = ['mn0001', 'mn0001_0001', 'mn0001_0002', 'mn0001_0002_0001', 'mn0001_0002_0002',
    'mn0001_0003', 'mn0001_0004', ...level1.slice(1)];
  assert.deepEqual(await shownIds(page), opened, 'a nested block opens one level');

  // A closing line has no children: nothing changes.
  await mouseDownOn(page, 'mn0001_0003');
  await mouseDownOn(page, 'mn0002');
  assert.deepEqual(await shownIds(page), opened, 'closing lines change nothing');

  // Only the element under the mouse counts: a coloured run inside a line,
  // or a plain line, changes nothing.
  const number = page.locator('#mn0003 font').first();
  const box = await number.boundingBox();
  await page.mouse.move(box.x + 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.up();
  await page.locator('div:not([id])').first().dispatchEvent('mousedown');
  assert.deepEqual(await shownIds(page), opened, 'runs inside a line and plain lines change nothing');

  await mouseDownOn(page, 'mn0001');
  assert.deepEqual(await shownIds(page), level1, 'a second mouse-down closes every shown descendant');

  await mouseDownOn(page, 'mn0001');
  assert.deepEqual(await shownIds(page), ['mn0001', ...children, ...level1.slice(1)],
    'reopening shows the direct children only');

  assert.deepEqual(errors, []);
  await page.close();
});

test('Java page: the first block opens its direct children at load', async () => {
  const { page, errors } = await openPage(makeReport('Nested.java', false));
  const all = await blocks(page);
  const expected = idsOf(all, (b) => b.cls === 'ex1' || (b.cls === 'ex2' && b.id.startsWith('mn0001_')));
  assert.ok(expected.length > 3);
  assert.ok(all.some((b) => b.cls === 'ex3'), 'the fixture has deeper levels');
  assert.deepEqual(await shownIds(page), expected);

  // The methods' blocks still open on mouse-down.
  await mouseDownOn(page, 'mn0001_0003');
  assert.ok((await shownIds(page)).includes('mn0001_0003_0001'));
  assert.deepEqual(errors, []);
  await page.close();
});

// Clicks the index link whose text ends with `name` in the left frame and
// returns what the right frame shows afterwards.
async function followIndexLink(page, name) {
  const menu = page.frame({ name: 'menu' });
  const main = page.frame({ name: 'main' });
  await menu.locator('a', { hasText: new RegExp(`\\b${name}$`) }).click();
  await main.waitForFunction(() => document.querySelector(':target') !== null);
  return main.evaluate(() => {
    const target = document.querySelector(':target');
    return {
      anchor: target.getAttribute('name'),
      scrollY: window.scrollY,
      top: target.getBoundingClientRect().top,
    };
  });
}

test('page set: an index link scrolls the right frame to its function', async () => {
  const { page, errors } = await openPage(makeReport('nested.c', true),
    { width: 1000, height: 160 });
  const main = page.frame({ name: 'main' });
  assert.ok(main, 'the frameset has the frame main');
  await main.waitForLoadState('load');
  assert.equal(await main.evaluate(() => window.scrollY), 0);

  const shown = await followIndexLink(page, 'Report');
  assert.equal(shown.anchor, '3Report');
  assert.ok(shown.scrollY > 0, 'the right frame scrolled');
  assert.ok(Math.abs(shown.top) < 20, `the function's line is at the top (${shown.top})`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('page set: links to C++ names with markup characters reach their anchors', async () => {
  const { page } = await openPage(makeReport('operators.cpp', true));
  await page.frame({ name: 'main' }).waitForLoadState('load');
  assert.equal((await followIndexLink(page, 'values')).anchor, '2values');
  assert.equal((await followIndexLink(page, 'operator<')).anchor, '1operator<');
  const index = await page.frame({ name: 'menu' }).locator('a').allTextContents();
  assert.ok(index.some((text) => text.startsWith('std::vector<int>')), index.join('|'));
  await page.close();
});
