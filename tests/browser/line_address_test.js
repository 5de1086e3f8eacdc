'use strict';
// Line addresses ("#L" + a line number) in headless chromium, on the pages
// of a long generated file that brenok-report writes as a project report,
// in both HTML forms, as a single page and in the source frame of a page
// set, with and without cross-references: the addressed line ends up where
// the browser puts an anchor (the top of the window, below the bar of the
// collapsible page) and stays there once the runs of lines around it are
// laid out, when the page opens at the address, when a link on the same
// page changes it, when a link names the line the address already names,
// and when a link (or a row of a list of uses) leads there from another page.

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

const work = setting('BRENOK_LINES_DIR');
const tree = path.join(work, 'tree');

// The long file: 1,060 functions of 11 lines, each with a comment in
// Japanese (a line of another height where a font of its own draws it) and
// a conditional directive; the first calls `deep`, defined on one line
// after the 1,000th, which calls the first two. Returns the numbers of the lines the
// test goes to.
function writeTree() {
  const lines = [];
  const add = (text) => lines.push(text);
  const at = {};
  const functions = (from, to) => {
    for (let i = from; i < to; i++) {
      add(`/* 関数 ${i} の説明、日本語のコメント */`);
      add(`static int f${i}(int x)`);
      add('{');
      add(`  if (x > ${i}) {`);
      if (i === 0) at.call = lines.length + 1;
      add(`    x = ${i === 0 ? 'deep' : `f${i - 1}`}(x - 1);`);
      add('  }');
      if (i === 900) at.directive = lines.length + 1;
      add('#ifdef FEATURE');
      add('  x += 2;');
      add('#endif');
      add('  return x;');
      add('}');
    }
  };
  functions(0, 1000);
  at.deep = lines.length + 1;
  add('int deep(int x) { return f0(x) + f1(x); }');
  functions(1000, 1060);
  at.first = 2;
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(tree, { recursive: true });
  fs.writeFileSync(path.join(tree, 'big.c'), lines.join('\n') + '\n');
  fs.writeFileSync(path.join(tree, 'other.c'), 'int main(void)\n{\n  return deep(1);\n}\n');
  return at;
}

const at = writeTree();

// The project report of the tree in a form; returns its folder.
function makeReport(target, frame, xref) {
  const name = `${target}${frame ? '-frame' : ''}${xref ? '' : '-plain'}`;
  const out = path.join(work, name);
  const args = ['--target', target, '--encoding', 'UTF-8', '--output', out];
  if (frame) args.push('--frame');
  if (!xref) args.push('--no-xref');
  execFileSync(setting('BRENOK_REPORT'), [...args, tree], { encoding: 'utf8' });
  return out;
}

let browser;

before(async () => {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: setting('BRENOK_CHROMIUM'), headless: true, args });
});

after(async () => {
  if (browser) await browser.close();
});

// A new window; without scroll anchoring (`anchoring` false) the browser
// moves the page as runs of lines above the window's top are laid out at
// another height, as browsers without it do, and the page must keep the
// line in place itself.
async function newPage(anchoring) {
  const page = await browser.newPage({ viewport: { width: 1000, height: 600 } });
  if (!anchoring) {
    await page.addInitScript(() => document.addEventListener('DOMContentLoaded', () => {
      const style = document.createElement('style');
      style.textContent = '* { overflow-anchor: none !important; }';
      document.head.appendChild(style);
    }));
  }
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  return { page, errors };
}

// Where line n stands once it has stayed put for 20 frames (5 seconds at
// most), in the frame's window: the top of its number field (and whether
// it shows), the room the page keeps above an anchor, and the first text
// at the top of that room.
function settled(frame, n) {
  return frame.evaluate((line) => new Promise((resolve) => {
    const padding = parseFloat(getComputedStyle(document.documentElement).scrollPaddingTop) || 0;
    const field = Array.from(document.querySelectorAll('FONT[color=BLUE]'))
      .find((font) => parseInt(font.textContent, 10) === line);
    const look = () => {
      if (!field) return { top: null, shown: false };
      return { top: field.getBoundingClientRect().top, shown: field.checkVisibility() };
    };
    let last = look();
    let same = 0;
    const started = performance.now();
    const step = () => {
      const now = look();
      same = now.top === last.top ? same + 1 : 0;
      last = now;
      if (same < 20 && performance.now() - started < 5000) {
        requestAnimationFrame(step);
        return;
      }
      const caret = document.caretRangeFromPoint(9, padding + 4);
      const text = caret ? caret.startContainer.textContent.slice(caret.startOffset) : '';
      resolve({ ...now, padding, text: text.trimStart().slice(0, 14) });
    };
    requestAnimationFrame(step);
  }), n);
}

// Expects line n at the top of the window, and still there a second later.
async function expectAtTop(frame, n, what) {
  for (const wait of [0, 1000]) {
    if (wait) await frame.page().waitForTimeout(wait);
    const place = await settled(frame, n);
    assert.ok(place.shown, `${what}: line ${n} shows`);
    assert.ok(Math.abs(place.top - place.padding) <= 3,
      `${what}: line ${n} at ${place.top}, not ${place.padding}${wait ? ' a second later' : ''}`);
  }
}

// The frame that holds the source: the page's own, or the page set's frame
// main.
function sourceOf(page, frame) {
  return frame ? page.frame({ name: 'main' }) : page.mainFrame();
}

// Opens `page` of the report in `dir` at `hash`; in a page set, the
// frameset of the page with its source frame at the address. Returns the
// frame that holds the source.
async function open(page, dir, name, frame, hash) {
  if (!frame) {
    await page.goto(pathToFileURL(path.join(dir, `${name}.htm`)).href + hash, { waitUntil: 'load' });
    return page.mainFrame();
  }
  await page.goto(pathToFileURL(path.join(dir, `${name}.htm`)).href, { waitUntil: 'load' });
  const source = page.frame({ name: 'main' });
  await source.goto(pathToFileURL(path.join(dir, `${name}.source.htm`)).href + hash, { waitUntil: 'load' });
  return source;
}

// The link with `text` on line n.
function linkOn(frame, n, text) {
  return frame.locator('FONT[color=BLUE]', { hasText: new RegExp(`^ *0*${n}:$`) })
    .locator('xpath=following-sibling::a').filter({ hasText: new RegExp(`^${text}$`) }).first();
}

// The report in `dir` opened at a deep line, then at a line without a
// number field (a conditional directive); and a scroll of the reader's
// (as a drag of the scroll bar makes, which no event tells) at once after
// the page opened: the page stays where the reader put it.
async function openAddresses(dir, frame, anchoring) {
  const { page, errors } = await newPage(anchoring);
  const what = anchoring ? 'opened deep down' : 'opened deep down, without scroll anchoring';
  let source = await open(page, dir, 'big.c', frame, `#L${at.deep}`);
  await expectAtTop(source, at.deep, what);
  source = await open(page, dir, 'big.c', frame, `#L${at.directive}`);
  const place = await settled(source, at.directive + 1);
  assert.equal(place.text, '#ifdef FEATURE', `the directive at the top: ${JSON.stringify(place)}`);
  source = await open(page, dir, 'big.c', frame, `#L${at.deep}`);
  // The scroll as soon as the line has come to the top.
  await source.evaluate((line) => new Promise((resolve) => {
    const field = Array.from(document.querySelectorAll('FONT[color=BLUE]'))
      .find((font) => parseInt(font.textContent, 10) === line);
    const look = () => {
      if (field.getBoundingClientRect().top < window.innerHeight / 2) {
        window.scrollTo(0, 300);
        resolve();
      } else {
        requestAnimationFrame(look);
      }
    };
    look();
  }), at.deep);
  await page.waitForTimeout(1000);
  // (The browser may shift it a little as the first lines are laid out.)
  const y = await source.evaluate(() => window.scrollY);
  assert.ok(y < 1000, `the reader's scroll stays: ${y}`);
  assert.deepEqual(errors, []);
  await page.close();
}

for (const target of ['wwwx', 'www']) {
  for (const frame of [false, true]) {
    const form = `${target}${frame ? ' page set' : ''}`;

    test(`${form}: a line address without cross-references, with and without scroll anchoring`, async () => {
      const dir = makeReport(target, frame, false);
      for (const anchoring of [true, false]) await openAddresses(dir, frame, anchoring);
    });

    test(`${form}: links to lines on the page and from other pages`, async () => {
      const dir = makeReport(target, frame, true);
      const { page, errors } = await newPage(true);
      const source = await open(page, dir, 'big.c', frame, `#L${at.call}`);
      await expectAtTop(source, at.call, 'opened near the top');

      // A link on the page: the address changes.
      await linkOn(source, at.call, 'deep').click();
      await source.waitForFunction((hash) => location.hash === hash, `#L${at.deep}`);
      await expectAtTop(source, at.deep, 'a link deep down on the page');
      await linkOn(source, at.deep, 'f0').click();
      await source.waitForFunction((hash) => location.hash === hash, `#L${at.first}`);
      await expectAtTop(source, at.first, 'a link back up');

      // A link to the line the address already names, out of sight: the
      // address does not change.
      await linkOn(source, at.call, 'deep').click();
      await expectAtTop(source, at.deep, 'the link down again');
      await source.evaluate(() => window.scrollTo(0, 0));
      await linkOn(source, at.call, 'deep').click();
      await expectAtTop(source, at.deep, 'the link to the address the page has');

      // From another page: a call, then a row of the list of uses.
      await open(page, dir, 'other.c', frame, '#L3');
      await linkOn(sourceOf(page, frame), 3, 'deep').click();
      const linked = sourceOf(page, frame);
      await linked.waitForFunction((hash) => location.hash === hash, `#L${at.deep}`);
      await linked.waitForLoadState('load');
      await expectAtTop(linked, at.deep, 'a link from another page');
      await linkOn(linked, at.deep, 'deep').click();
      await sourceOf(page, frame).waitForLoadState('load');
      const row = sourceOf(page, frame).locator('section:visible a', { hasText: new RegExp(`^${at.call}$`) });
      await row.click();
      const used = sourceOf(page, frame);
      await used.waitForFunction((hash) => location.hash === hash, `#L${at.call}`);
      await used.waitForLoadState('load');
      await expectAtTop(used, at.call, 'a row of the list of uses');
      assert.deepEqual(errors, []);
      await page.close();
    });

    // Each line the height of every other, the ones with Japanese text (in
    // the system's monospace font without Japanese) too: the tree bars
    // join, and a run of lines is as high as its lines.
    test(`${form}: every line is as high as the others`, async () => {
      const dir = makeReport(target, frame, false);
      const { page, errors } = await newPage(true);
      const source = await open(page, dir, 'big.c', frame, '');
      if (target === 'wwwx') await source.getByText('すべて開く').click();
      const heights = await source.evaluate(() => {
        const fields = Array.from(document.querySelectorAll('FONT[color=BLUE]')).slice(0, 60)
          .map((font) => ({ n: parseInt(font.textContent, 10), top: font.getBoundingClientRect().top }));
        // (Lines without a number field, such as directives, lie between.)
        return fields.slice(1).map((field, i) =>
          Math.round((field.top - fields[i].top) / (field.n - fields[i].n) * 100) / 100);
      });
      assert.ok(heights.length > 40 && heights[0] > 0, `lines measured: ${heights}`);
      assert.deepEqual(heights.filter((height) => height !== heights[0]), [],
        `the heights of the lines: ${heights}`);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
}
