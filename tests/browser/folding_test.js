'use strict';
// Opens collapsible reports made by brenok-report in headless chromium and
// checks what folds and unfolds, in the single page and in the right frame
// of a page set: what shows at load, what a click on a block line opens and
// closes, selecting text, open all and close all, the Java page's first
// block, and links that lead into closed blocks.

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
const forms = ['single page', 'page set'];

// Writes the collapsible report of a source with brenok-report; returns the
// URL of the page to open (a single page, or the frameset page).
function makeReport(source, frame) {
  const args = ['--target', 'wwwx', '--encoding', 'UTF-8', '--output', pagesDir];
  if (frame) args.push('--frame');
  args.push(path.isAbsolute(source) ? source : path.join(setting('BRENOK_FIXTURES'), source));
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

// Opens the report of a fixture in the given form; `source` is the frame
// that holds the folding source (the page itself, or the frame main).
async function openReport(fixture, form, viewport) {
  const { page, errors } = await openPage(makeReport(fixture, form === 'page set'), viewport);
  const source = form === 'page set' ? page.frame({ name: 'main' }) : page.mainFrame();
  assert.ok(source, 'the page holds the source');
  await source.waitForLoadState('load');
  return { page, source, errors };
}

// Whether a line is shown: a closed one is either not displayed or, where
// the browser's find opens closed blocks, displayed with its content hidden
// until found. Evaluated in the page.
const isShownSource = `(div) => {
  const style = getComputedStyle(div);
  return style.display !== 'none' && style.contentVisibility !== 'hidden';
}`;

// Every DIV of the page in order: id, class and whether it is shown.
function blocks(source) {
  return source.evaluate((shownText) => {
    const shown = eval(shownText);
    return Array.from(document.getElementsByTagName('DIV')).map((div) => ({
      id: div.id,
      cls: div.className,
      shown: shown(div),
    }));
  }, isShownSource);
}

async function shownIds(source) {
  return (await blocks(source)).filter((b) => b.shown && b.id).map((b) => b.id);
}

function idsOf(list, predicate) {
  return list.filter(predicate).map((b) => b.id);
}

// The point, in the page's coordinates, on a part of the line of `id`: its
// number, depth, tree drawing, the text at its end, or the blank area right
// of the text. Checks that the line is what lies under that point.
async function pointOn(source, id, part) {
  await source.locator(`#${id}`).scrollIntoViewIfNeeded();
  // The browser draws the lines that came into sight with the next frame.
  await source.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const box = await source.locator(`#${id}`).boundingBox();
  assert.ok(box, `${id} is shown`);
  const spot = await source.evaluate(
    ([lineId, where]) => {
      const line = document.getElementById(lineId);
      const base = line.getBoundingClientRect();
      let x;
      let y;
      if (where === 'blank') {
        const range = document.createRange();
        range.selectNodeContents(line);
        const textEnd = range.getBoundingClientRect().right;
        x = Math.min(textEnd + 40, document.documentElement.clientWidth - 10) - base.left;
        y = base.height / 2;
      } else {
        let rect;
        if (where === 'text') {
          const range = document.createRange();
          range.selectNodeContents(line.lastChild);
          rect = range.getBoundingClientRect();
        } else {
          const index = { number: 0, depth: 1, tree: 2 }[where];
          rect = line.getElementsByTagName('font')[index].getBoundingClientRect();
        }
        x = rect.left - base.left + rect.width / 2;
        y = rect.top - base.top + rect.height / 2;
      }
      const hit = document.elementFromPoint(base.left + x, base.top + y);
      return { x, y, onLine: line.contains(hit) };
    },
    [id, part],
  );
  assert.ok(spot.onLine, `the mouse is over the ${part} of ${id} (${JSON.stringify([box, spot])})`);
  return { x: box.x + spot.x, y: box.y + spot.y };
}

async function clickOn(page, source, id, part = 'blank', modifier) {
  const { x, y } = await pointOn(source, id, part);
  if (modifier) await page.keyboard.down(modifier);
  await page.mouse.click(x, y);
  if (modifier) await page.keyboard.up(modifier);
}

const level1 = ['mn0001', 'mn0002', 'mn0003', 'mn0004', 'mn0005', 'mn0006'];
const children = ['mn0001_0001', 'mn0001_0002', 'mn0001_0003', 'mn0001_0004'];
const firstOpen = ['mn0001', ...children, ...level1.slice(1)];

for (const form of forms) {
  test(`${form}: a click anywhere on a block's line opens and closes it`, async () => {
    const { page, source, errors } = await openReport('nested.c', form);
    const all = await blocks(source);
    assert.deepEqual(idsOf(all, (b) => b.cls === 'ex1'), level1);

    // At load: the lines outside every block and the level-1 lines only.
    assert.ok(all.filter((b) => !b.id).every((b) => b.shown), 'plain lines are shown');
    assert.deepEqual(await shownIds(source), level1);

    for (const part of ['number', 'depth', 'tree', 'text', 'blank']) {
      await clickOn(page, source, 'mn0001', part);
      assert.deepEqual(await shownIds(source), firstOpen, `a click on the ${part} opens`);
      await clickOn(page, source, 'mn0001', part);
      assert.deepEqual(await shownIds(source), level1, `a click on the ${part} closes`);
    }

    await clickOn(page, source, 'mn0001');
    await clickOn(page, source, 'mn0001_0002', 'text');
    const opened = ['mn0001', 'mn0001_0001', 'mn0001_0002', 'mn0001_0002_0001',
      'mn0001_0002_0002', 'mn0001_0003', 'mn0001_0004', ...level1.slice(1)];
    assert.deepEqual(await shownIds(source), opened, 'a nested block opens one level');

    // Closing lines, lines without children and plain lines change nothing.
    await clickOn(page, source, 'mn0001_0003', 'tree');
    await clickOn(page, source, 'mn0002', 'number');
    await clickOn(page, source, 'mn0001_0001', 'text');
    const plain = await source.locator('div:not([id])').first().boundingBox();
    await page.mouse.click(plain.x + 300, plain.y + plain.height / 2);
    assert.deepEqual(await shownIds(source), opened, 'lines without children change nothing');

    await clickOn(page, source, 'mn0001', 'number');
    assert.deepEqual(await shownIds(source), level1, 'a second click closes every shown descendant');
    await clickOn(page, source, 'mn0001');
    assert.deepEqual(await shownIds(source), firstOpen, 'reopening shows the direct children only');

    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${form}: a drag selects lines and a double click a word, toggling at most once`, async () => {
    const { page, source, errors } = await openReport('nested.c', form);
    const selection = () => source.evaluate(() => String(window.getSelection()));

    // From the number of the first line into the text of mn0001's line.
    const from = await pointOn(source, 'mn0001', 'number');
    const first = await source.locator('div:not([id])').first().boundingBox();
    await page.mouse.move(first.x + 2, first.y + first.height / 2);
    await page.mouse.down();
    await page.mouse.move(from.x, from.y + 2, { steps: 5 });
    await page.mouse.move(from.x + 60, from.y + 2, { steps: 5 });
    await page.mouse.up();
    const dragged = await selection();
    assert.match(dragged, /Nested blocks for the folding view[^]*count_even[^]*00005:/);
    assert.deepEqual(await shownIds(source), level1, 'a drag toggles nothing');

    // A drag that ends on the line it began on selects part of it.
    const tree = await pointOn(source, 'mn0003', 'tree');
    const number = await pointOn(source, 'mn0003', 'number');
    await page.mouse.move(number.x - 20, number.y);
    await page.mouse.down();
    await page.mouse.move(tree.x, tree.y, { steps: 5 });
    await page.mouse.up();
    assert.match(await selection(), /00016:/);
    assert.deepEqual(await shownIds(source), level1, 'a drag within a line toggles nothing');

    // A double click on "for" selects the word and opens its block once.
    await clickOn(page, source, 'mn0001');
    const line = await source.locator('#mn0001_0002').boundingBox();
    const word = await source.evaluate(() => {
      const line = document.getElementById('mn0001_0002');
      const text = line.lastChild;
      const range = document.createRange();
      const at = text.data.indexOf('for');
      range.setStart(text, at + 1);
      range.setEnd(text, at + 2);
      const rect = range.getBoundingClientRect();
      const base = line.getBoundingClientRect();
      return { x: rect.left - base.left, y: rect.top - base.top + rect.height / 2 };
    });
    await page.mouse.dblclick(line.x + word.x, line.y + word.y);
    assert.equal(await selection(), 'for');
    assert.ok((await shownIds(source)).includes('mn0001_0002_0001'), 'the block opened once');
    assert.ok((await shownIds(source)).includes('mn0001_0002_0002'));

    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${form}: open all, close all, their keys and Alt+click`, async () => {
    const { page, source, errors } = await openReport('nested.c', form);
    const every = idsOf(await blocks(source), (b) => b.id);
    const control = (label) => source.locator('#foldControls button', { hasText: label });

    await control('すべて開く').click();
    assert.deepEqual(await shownIds(source), every, 'open all shows every line');
    await clickOn(page, source, 'mn0001');
    assert.deepEqual(await shownIds(source), every.filter((id) => !id.startsWith('mn0001_')),
      'a click after open all closes the block');
    await control('すべて閉じる').click();
    assert.deepEqual(await shownIds(source), level1, 'close all returns to the page at load');
    await clickOn(page, source, 'mn0001');
    assert.deepEqual(await shownIds(source), firstOpen, 'blocks open as at load');

    // The keys act in the frame that has the focus.
    const plain = await source.locator('div:not([id])').first().boundingBox();
    await page.mouse.click(plain.x + 300, plain.y + plain.height / 2);
    await page.keyboard.press('+');
    assert.deepEqual(await shownIds(source), every, '"+" opens every block');
    await page.keyboard.press('-');
    assert.deepEqual(await shownIds(source), level1, '"-" closes them');

    // Alt+click opens the whole subtree, and a click closes it again.
    await clickOn(page, source, 'mn0001', 'text', 'Alt');
    assert.deepEqual(await shownIds(source), every.filter((id) => !/^mn000[2-6]_/.test(id)));
    await clickOn(page, source, 'mn0001', 'text');
    assert.deepEqual(await shownIds(source), level1);

    // The controls stay in the top right corner and are left out of print.
    const box = await control('すべて閉じる').boundingBox();
    const view = await source.evaluate(() => [window.innerWidth, window.innerHeight]);
    const frameBox = form === 'page set' ? await (await source.frameElement()).boundingBox() : { x: 0, y: 0 };
    assert.ok(box.y - frameBox.y < 30 && frameBox.x + view[0] - (box.x + box.width) < 30,
      `the controls sit in the corner (${JSON.stringify(box)})`);
    await page.emulateMedia({ media: 'print' });
    assert.equal(await source.evaluate(() =>
      getComputedStyle(document.getElementById('foldControls')).display), 'none');
    await page.emulateMedia({ media: 'screen' });

    assert.deepEqual(errors, []);
    await page.close();
  });
}

test('Java page: the first block opens its direct children at load and on close all', async () => {
  for (const form of forms) {
    const { page, source, errors } = await openReport('Nested.java', form);
    const all = await blocks(source);
    const expected = idsOf(all, (b) => b.cls === 'ex1' || (b.cls === 'ex2' && b.id.startsWith('mn0001_')));
    assert.ok(expected.length > 3);
    assert.ok(all.some((b) => b.cls === 'ex3'), 'the fixture has deeper levels');
    assert.deepEqual(await shownIds(source), expected, form);

    // The methods' blocks still open on a click.
    await clickOn(page, source, 'mn0001_0003', 'text');
    assert.ok((await shownIds(source)).includes('mn0001_0003_0001'));
    await source.locator('#foldControls button', { hasText: 'すべて閉じる' }).click();
    assert.deepEqual(await shownIds(source), expected, `${form}: close all`);
    assert.deepEqual(errors, []);
    await page.close();
  }
});

// Where the line of the anchor `name` stands: whether it shows and how far
// its top is from the top of the window.
function anchorLine(source, name) {
  return source.evaluate(([anchor, shownText]) => {
    const line = document.getElementsByName(anchor)[0].parentNode;
    return {
      id: line.id,
      shown: eval(shownText)(line),
      top: line.getBoundingClientRect().top,
    };
  }, [name, isShownSource]);
}

test('a link into a closed block opens the blocks around its line', async () => {
  const viewport = { width: 1000, height: 160 };
  const url = makeReport('Pair.java', false);

  // Opened at the anchor of a method of the second class, hidden at load.
  let { page, errors } = await openPage(`${url}#3three`, viewport);
  let line = await anchorLine(page.mainFrame(), '3three');
  assert.equal(line.id, 'mn0003_0003');
  assert.ok(line.shown, 'the anchor\'s line shows');
  assert.ok(line.top >= 0 && line.top < 140, `it is in the window (${line.top})`);
  const shown = await shownIds(page.mainFrame());
  assert.ok(['mn0003_0001', 'mn0003_0002', 'mn0003_0003'].every((id) => shown.includes(id)),
    'its block shows its direct children');
  assert.ok(!shown.includes('mn0003_0001_0001'), 'and nothing deeper');
  await page.close();

  // The anchor changes: an index link of the single page, after close all.
  ({ page, errors } = await openPage(url, viewport));
  await page.keyboard.press('-');
  await page.locator('a', { hasText: /three$/ }).click();
  await page.waitForFunction(() => location.hash === '#3three');
  line = await anchorLine(page.mainFrame(), '3three');
  assert.ok(line.shown && line.top >= 0 && line.top < 140, JSON.stringify(line));
  // The same link again, after its block was closed.
  await page.keyboard.press('-');
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.locator('a', { hasText: /three$/ }).click();
  await page.waitForFunction((shownText) => eval(shownText)(document.getElementById('mn0003_0003')),
    isShownSource);
  assert.deepEqual(errors, []);
  await page.close();

  // The index frame of a page set.
  ({ page, errors } = await openPage(makeReport('Pair.java', true), viewport));
  const main = page.frame({ name: 'main' });
  await main.waitForLoadState('load');
  await page.frame({ name: 'menu' }).locator('a', { hasText: /three$/ }).click();
  await main.waitForFunction(() => location.hash === '#3three');
  // Just below the bar of the controls.
  await main.waitForFunction(() => {
    const bar = document.getElementById('foldControls').getBoundingClientRect().bottom;
    const top = document.getElementById('mn0003_0003').getBoundingClientRect().top;
    return top >= bar && top - bar < 8;
  });
  assert.ok((await anchorLine(main, '3three')).shown);
  assert.deepEqual(errors, []);
  await page.close();
});

// Clicks the index link whose text ends with `name` in the left frame and
// returns what the right frame shows afterwards.
async function followIndexLink(page, name) {
  const menu = page.frame({ name: 'menu' });
  const main = page.frame({ name: 'main' });
  // The line the frame showed before: the click has taken effect once
  // another one is the target.
  const before = await main.evaluate(() => {
    const target = document.querySelector(':target');
    return target ? target.getAttribute('name') : null;
  });
  await menu.locator('a', { hasText: new RegExp(`\\b${name}$`) }).click();
  await main.waitForFunction((previous) => {
    const target = document.querySelector(':target');
    return target !== null && target.getAttribute('name') !== previous;
  }, before);
  return main.evaluate(() => {
    const target = document.querySelector(':target');
    return {
      anchor: target.getAttribute('name'),
      scrollY: window.scrollY,
      // From the bottom of the bar of the controls.
      top: target.getBoundingClientRect().top -
        document.getElementById('foldControls').getBoundingClientRect().bottom,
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
  assert.ok(shown.top >= 0 && shown.top < 20, `the function's line is below the controls (${shown.top})`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('page set: links to C++ names with markup characters reach their anchors', async () => {
  const { page } = await openPage(makeReport('operators.cpp', true));
  await page.frame({ name: 'main' }).waitForLoadState('load');
  assert.equal((await followIndexLink(page, 'values')).anchor, '2values');
  assert.equal((await followIndexLink(page, 'operator<')).anchor, '1operator<');
  const index = await page.frame({ name: 'menu' }).locator('a', { hasText: /./ }).allTextContents();
  assert.ok(index.some((text) => text.startsWith('std::vector<int>')), index.join('|'));
  await page.close();
});

// A source of 2,000 lines whose first function spans several of the runs
// that the page groups its lines into.
function writeLongSource() {
  const lines = ['int big(int x)', '{'];
  for (let i = 1; i <= 1500; i++) lines.push(`  x += ${i};`);
  lines.push('  if (x) {', '    x--;', '  }', '  return x;', '}', '');
  while (lines.length < 2000) {
    lines.push(`int f${lines.length}(void)`, '{', '  return 0;', '}');
  }
  const file = path.join(pagesDir, 'long.c');
  fs.writeFileSync(file, lines.join('\n') + '\n');
  return file;
}

test('a long page: blocks across runs of lines, its height, copied and printed text', async () => {
  const { page, errors } = await openPage(makeReport(writeLongSource(), false), { width: 1000, height: 600 });
  const frame = page.mainFrame();
  const all = await blocks(frame);
  const bigChildren = idsOf(all, (b) => /^mn0001_[0-9A-F]{4}$/.test(b.id));
  assert.equal(bigChildren.length, 1503);
  // The page's height once the browser has drawn the next frames.
  const height = () => page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(() =>
      resolve(document.documentElement.scrollHeight)))));
  const shownCount = async () => (await blocks(frame)).filter((b) => b.shown).length;
  const printedPages = async () =>
    ((await page.pdf()).toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length;
  const lineHeight = await page.evaluate(() => document.getElementById('mn0001').offsetHeight);
  // The browser settles the heights of runs out of sight over the next
  // frames; on a busy machine that takes more than two of them.
  const settlesNear = (target, tolerance) => page.waitForFunction(
    ([want, slack]) => Math.abs(document.documentElement.scrollHeight - want) <= slack,
    [target, tolerance], { timeout: 10000, polling: 'raf' }).then(() => true, () => false);

  const atLoad = await height();
  const pagesAtLoad = await printedPages();
  await clickOn(page, frame, 'mn0001');
  const opened = await shownIds(frame);
  assert.ok(bigChildren.every((id) => opened.includes(id)), 'every child shows, in every run');
  assert.ok(!opened.some((id) => /^mn0001_[0-9A-F]{4}_/.test(id)), 'and nothing deeper');
  await clickOn(page, frame, 'mn0001');
  assert.ok(await settlesNear(atLoad, 0), `closing restores the height ${atLoad}: ${await height()}`);

  // Out of sight, a run is as high as its shown lines, also after it was
  // drawn with other lines: the page's height follows what is open.
  await page.keyboard.press('+');
  assert.equal(await shownCount(), all.length);
  const tall = await height();
  assert.ok(tall > atLoad * 3, `open all: ${atLoad} -> ${tall}`);
  assert.ok(await printedPages() > pagesAtLoad * 3, 'the printed page holds what is open');
  await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
  await height();
  await page.evaluate(() => window.scrollTo(0, 0));
  await height();
  await page.keyboard.press('-');
  assert.equal(await shownCount(), all.filter((b) => b.shown).length);
  assert.ok(await settlesNear(atLoad, lineHeight),
    `close all restores the height ${atLoad}: ${await height()}`);

  // A link to a line that was drawn, then set aside, reaches it.
  const last = await page.evaluate(() => {
    const anchors = document.getElementsByTagName('A');
    return anchors[anchors.length - 1].name;
  });
  await page.evaluate((name) => { location.hash = name; }, last);
  await page.waitForFunction((name) => {
    const top = document.getElementsByName(name)[0].getBoundingClientRect().top;
    return top >= 0 && top < window.innerHeight;
  }, last);

  // The estimated heights against the drawn page, every block open.
  await page.keyboard.press('+');
  // The height once it has stayed the same for five frames in a row.
  const estimated = await page.evaluate(() => new Promise((resolve) => {
    let last = -1;
    let same = 0;
    const look = () => {
      const now = document.documentElement.scrollHeight;
      same = now === last ? same + 1 : 0;
      last = now;
      if (same >= 5) resolve(now); else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }));
  // Lines copied across the end of a run keep one line end between them.
  const copied = await page.evaluate(() => {
    const divs = document.getElementsByTagName('DIV');
    const range = document.createRange();
    range.setStart(divs[497], 0);
    range.setEnd(divs[503], 0);
    const selection = window.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    return String(selection);
  });
  const expected = await page.evaluate(() =>
    Array.from(document.getElementsByTagName('DIV')).slice(497, 503).map((d) => d.textContent + '\n').join(''));
  assert.equal(copied, expected);
  const drawn = await page.evaluate(() => {
    const style = document.createElement('style');
    style.textContent = 'SPAN.lines { content-visibility: visible !important; }';
    document.head.appendChild(style);
    return document.documentElement.scrollHeight;
  });
  assert.ok(Math.abs(estimated - drawn) <= drawn * 0.02, `estimated ${estimated}, drawn ${drawn}`);
  assert.deepEqual(errors, []);
  await page.close();
});

// What a copy of the page's selection puts on the clipboard, the selection
// running from the start of line `from` to the start of line `to` (1-based
// line numbers; the lines between are selected whole).
function copyLines(source, from, to) {
  return source.evaluate(([first, last]) => {
    const lines = document.getElementsByTagName('DIV');
    const range = document.createRange();
    range.setStart(lines[first - 1], 0);
    range.setEnd(lines[last - 1], 0);
    const selection = window.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    const data = new DataTransfer();
    document.dispatchEvent(new ClipboardEvent('copy', { clipboardData: data, bubbles: true, cancelable: true }));
    return { copied: data.getData('text/plain'), shown: String(selection) };
  }, [from, to]);
}

test('closed blocks: their markers, the pointer, and a copy of the source text alone', async () => {
  const { page, source, errors } = await openReport('nested.c', 'single page');
  // The shown lines with a marker.
  const marks = () => source.evaluate((shownText) =>
    Array.from(document.querySelectorAll('[data-hides],[data-open]')).filter(eval(shownText)).map((div) => [
      div.id, div.getAttribute('data-hides'), getComputedStyle(div, '::after').content,
      getComputedStyle(div).cursor]), isShownSource);
  // Each closed block line says how many lines it hides; nothing else
  // carries a marker (closing lines, plain lines, lines without children).
  assert.deepEqual(await marks(), [
    ['mn0001', '7', '"+ 7行"', 'pointer'],
    ['mn0003', '3', '"+ 3行"', 'pointer'],
    ['mn0005', '1', '"+ 1行"', 'pointer'],
  ]);
  await clickOn(page, source, 'mn0001');
  const opened = await marks();
  assert.deepEqual(opened[0].slice(0, 3), ['mn0001', null, '"−"'], 'an open block shows that it closes');
  assert.deepEqual(opened.map((m) => m[0]), ['mn0001', 'mn0001_0002', 'mn0003', 'mn0005']);
  assert.equal(opened[1][1], '3');

  // Lines 4 to 13, mn0001_0002 closed: the source text as in the file, the
  // indentation that the tree drawing turned into dashes back as blanks;
  // the hidden lines and the markers are left out.
  const file = fs.readFileSync(path.join(setting('BRENOK_FIXTURES'), 'nested.c'), 'utf8').split('\n');
  const { copied, shown } = await copyLines(source, 4, 14);
  assert.equal(copied, [...file.slice(3, 7), ...file.slice(10, 13)].join('\n') + '\n');
  assert.match(shown, /00004:00/, 'the selection itself shows the prefix');
  // Part of a line: from the middle of its text to the end of the next.
  const part = await source.evaluate(() => {
    const text = document.getElementById('mn0001_0004').lastChild;
    const range = document.createRange();
    range.setStart(document.getElementById('mn0001_0001').lastChild, 8);
    range.setEnd(text, text.length);
    const selection = window.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    const data = new DataTransfer();
    document.dispatchEvent(new ClipboardEvent('copy', { clipboardData: data, bubbles: true, cancelable: true }));
    return data.getData('text/plain');
  });
  assert.equal(part, 't even = 0;\n  for (int i = 0; i < n; i++) {\n  }\n  return even; // "<even>" & done');
  assert.deepEqual(errors, []);
  await page.close();

  // A file nested so deep that the tree drawing's runs reach their longest
  // (44 blanks, 37 characters of a corner): the copy still gives its lines.
  const deep = ['/*', ' * deep', ' */', 'int f(int x)', '{'];
  for (let i = 1; i < 48; i++) deep.push(`${' '.repeat(i)}if (x) {`);
  deep.push(`${' '.repeat(48)}x++;`);
  for (let i = 47; i >= 1; i--) deep.push(`${' '.repeat(i)}}`);
  deep.push('}', '');
  const deepFile = path.join(pagesDir, 'deep.c');
  fs.writeFileSync(deepFile, deep.join('\n'));
  const deepPage = await openPage(makeReport(deepFile, false));
  await deepPage.page.keyboard.press('+');
  const all = await copyLines(deepPage.page.mainFrame(), 1, deep.length);
  assert.equal(all.copied, deep.slice(0, -1).join('\n') + '\n');
  assert.deepEqual(deepPage.errors, []);
  await deepPage.page.close();
});

test('the browser\'s find opens closed blocks; without it the page says so once', async () => {
  // A link to a text is found by the browser's own search, as find is.
  const url = makeReport('nested.c', false);
  let { page, errors } = await openPage(`${url}#:~:text=even%2B%2B`);
  await page.waitForFunction(() => document.getElementById('mn0001_0002_0001_0001').checkVisibility() &&
    getComputedStyle(document.getElementById('mn0001_0002_0001_0001')).contentVisibility !== 'hidden');
  const shown = await shownIds(page.mainFrame());
  assert.deepEqual(shown, ['mn0001', 'mn0001_0001', 'mn0001_0002', 'mn0001_0002_0001', 'mn0001_0002_0001_0001',
    'mn0001_0002_0002', 'mn0001_0003', 'mn0001_0004', ...level1.slice(1)], 'the blocks around it open as clicks would');
  assert.equal(await page.locator('#foldNote').count(), 0);
  assert.deepEqual(errors, []);
  await page.close();

  // A browser without hidden="until-found": the lines fold by their display
  // style, and a note beside the open-all control says that find does not
  // see closed text.
  page = await browser.newPage();
  errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.addInitScript(() => { delete HTMLElement.prototype.onbeforematch; });
  await page.goto(url, { waitUntil: 'load' });
  assert.deepEqual(await shownIds(page.mainFrame()), level1);
  assert.equal(await page.locator('[hidden]').count(), 0);
  assert.equal(await page.locator('#foldNote').count(), 1);
  assert.match(await page.locator('#foldControls').innerText(), /閉じたブロックの中はページ内検索で見つかりません\s*すべて開く/);
  await clickOn(page, page.mainFrame(), 'mn0001');
  assert.deepEqual(await shownIds(page.mainFrame()), firstOpen);
  await page.keyboard.press('+');
  assert.equal((await shownIds(page.mainFrame())).length, (await blocks(page.mainFrame())).filter((b) => b.id).length);
  assert.deepEqual(errors, []);
  await page.close();
});

test('every line has an address; the index opens the function\'s body', async () => {
  const viewport = { width: 1000, height: 300 };
  const url = makeReport('nested.c', false);
  // "#L9": the blocks around line 9 open, the line shows below the bar.
  let { page, errors } = await openPage(`${url}#L9`, viewport);
  const line9 = () => page.evaluate((shownText) => {
    const line = document.getElementsByTagName('DIV')[8];
    return { text: line.textContent.slice(0, 7), shown: eval(shownText)(line), top: line.getBoundingClientRect().top };
  }, isShownSource);
  let line = await line9();
  assert.equal(line.text, ' 00009:');
  assert.ok(line.shown && line.top > 0 && line.top < 300, JSON.stringify(line));
  assert.ok(!(await shownIds(page.mainFrame())).includes('mn0003_0001'));

  // A click on a line number makes its address the page's, and still toggles.
  await clickOn(page, page.mainFrame(), 'mn0003', 'number');
  assert.equal(await page.evaluate(() => location.hash), '#L16');
  assert.ok((await shownIds(page.mainFrame())).includes('mn0003_0001'));
  // A double click on a line number opens the whole block.
  await page.keyboard.press('-');
  const number = await pointOn(page.mainFrame(), 'mn0001', 'number');
  await page.mouse.dblclick(number.x, number.y);
  const every = idsOf(await blocks(page.mainFrame()), (b) => b.id);
  assert.deepEqual(await shownIds(page.mainFrame()), every.filter((id) => !/^mn000[2-6]_/.test(id)));
  assert.equal(await page.evaluate(() => String(window.getSelection())), '');

  // An index link shows the function with its body open.
  await page.keyboard.press('-');
  await page.locator('a', { hasText: /main$/ }).click();
  await page.waitForFunction(() => location.hash === '#2main');
  assert.deepEqual((await shownIds(page.mainFrame())).filter((id) => id.startsWith('mn0003_')),
    ['mn0003_0001', 'mn0003_0002', 'mn0003_0003']);
  assert.deepEqual(errors, []);
  await page.close();

  // In a page set, the same index link again after its body was closed.
  ({ page, errors } = await openPage(makeReport('nested.c', true), viewport));
  const main = page.frame({ name: 'main' });
  await main.waitForLoadState('load');
  const body = () => main.evaluate((shownText) =>
    eval(shownText)(document.getElementById('mn0005_0001')), isShownSource);
  await page.frame({ name: 'menu' }).locator('a', { hasText: /Report$/ }).click();
  await main.waitForFunction(() => location.hash === '#3Report');
  assert.ok(await body(), 'the body opens');
  await clickOn(page, main, 'mn0005');
  assert.ok(!(await body()));
  await page.frame({ name: 'menu' }).locator('a', { hasText: /Report$/ }).click();
  await main.waitForFunction((shownText) => eval(shownText)(document.getElementById('mn0005_0001')), isShownSource);
  assert.deepEqual(errors, []);
  await page.close();
});
