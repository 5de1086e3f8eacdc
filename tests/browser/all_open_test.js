'use strict';
// Opens all-open reports made by brenok-report in headless chromium, as a
// single page and as a page set, beside the same page without its style
// block (the page as the browser would take it without the runs of lines),
// and checks that the runs change nothing a reader sees: the drawn page at
// the top and at a function reached through its index link, the text that a
// drag selection and select-all copy through the clipboard, and the printed
// page.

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
const runSize = 500;

// A source of 1,400 lines: functions with nested blocks, comments, strings
// with markup characters, so that the page has several runs of lines.
function writeSource() {
  const lines = [];
  for (let i = 0; lines.length < 1400; i++) {
    lines.push(`/* function ${i}: <b>&amp; "quoted" */`);
    lines.push(`static int f${i}(int a) {`);
    lines.push('  if (a > 0) {');
    lines.push(`    return a < ${i} ? a : ${i};  // less-than <`);
    lines.push('  }');
    lines.push('  return "x<y>&z"[0];');
    lines.push('}');
  }
  const source = path.join(pagesDir, 'lines.c');
  fs.writeFileSync(source, lines.join('\n') + '\n');
  return source;
}

// Writes the report in `form` and, beside each page that holds the source
// lines, the same page without the style block, its lines in one block of
// the height the runs give every line (that of a line of the preformatted
// block, also for the Japanese headings). Returns the page to open and its
// plain twin (for a page set: the frameset pages).
function makeReports(source, form) {
  const dir = path.join(pagesDir, form.replace(' ', '-'));
  fs.mkdirSync(dir, { recursive: true });
  const args = ['--target', 'www', '--encoding', 'UTF-8', '--output', dir];
  if (form === 'page set') args.push('--frame');
  const opened = execFileSync(setting('BRENOK_REPORT'), [...args, source], { encoding: 'utf8' }).trim();
  const withoutStyle = (file) => {
    const text = fs.readFileSync(file, 'latin1');
    const start = text.indexOf('<SCRIPT ID="lineRuns">');
    const end = text.indexOf('</SCRIPT>', start) + '</SCRIPT>\r\n'.length;
    assert.ok(start > 0 && end > start, `${file} holds the style block`);
    assert.equal(text.split('<pre>').length, 2, `${file} holds one preformatted block`);
    return (text.slice(0, start) + text.slice(end))
      // (The line end after "<pre>", which the parser drops, goes first.)
      .replace(/<pre>(\r?\n)?/, '<pre><span style="display:block;line-height:1lh">')
      .replace('</pre>', '</span></pre>');
  };
  if (form === 'single page') {
    const plain = path.join(dir, 'plain.htm');
    fs.writeFileSync(plain, withoutStyle(opened).replaceAll('lines.c.htm#', 'plain.htm#'), 'latin1');
    return { styled: opened, plain };
  }
  // A page set: the plain source page beside the others, its own frameset
  // and index page pointing at it.
  const stem = opened.replace(/\.htm$/, '');
  fs.writeFileSync(`${stem}.plain-source.htm`, withoutStyle(`${stem}.source.htm`), 'latin1');
  const rename = (text) => text.replaceAll('.source.htm', '.plain-source.htm')
    .replaceAll('.index.htm', '.plain-index.htm');
  fs.writeFileSync(`${stem}.plain-index.htm`, rename(fs.readFileSync(`${stem}.index.htm`, 'latin1')), 'latin1');
  fs.writeFileSync(`${stem}.plain.htm`, rename(fs.readFileSync(opened, 'latin1')), 'latin1');
  return { styled: opened, plain: `${stem}.plain.htm` };
}

let browser;
let context;

before(async () => {
  fs.rmSync(pagesDir, { recursive: true, force: true });
  fs.mkdirSync(pagesDir, { recursive: true });
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: setting('BRENOK_CHROMIUM'), headless: true, args });
  context = await browser.newContext({ viewport: { width: 1200, height: 700 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
});

after(async () => {
  if (browser) await browser.close();
});

async function copied(page) {
  await page.keyboard.press('Control+C');
  return page.evaluate(() => navigator.clipboard.readText());
}

// What a reader gets from the page in `file`: screenshots, copied text,
// the position of a function reached from the index, and the runs.
// `boundary` is the page position of the end of the first run (taken from
// the page with runs when not given).
async function readerView(file, form, boundary) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
  const source = form === 'page set' ? page.frame({ name: 'main' }) : page.mainFrame();
  const index = form === 'page set' ? page.frame({ name: 'menu' }) : page.mainFrame();
  await source.waitForLoadState('load');
  const view = { errors };
  // The line ends of each run: in its text, and its BR elements.
  view.runs = await source.evaluate(() => Array.from(document.querySelectorAll('pre > span.lines'),
    (run) => (run.textContent.match(/\n/g) || []).length + run.getElementsByTagName('BR').length));
  view.top = await page.screenshot();

  // A function near the end, reached through its index link.
  await index.locator('a[href*="#180f"]').first().click();
  await page.waitForTimeout(200);
  view.linkedAt = await source.evaluate(() => window.scrollY);
  view.linked = await page.screenshot();

  // A drag over lines across the end of the first run, then everything.
  view.boundary = boundary ?? await source.evaluate(() =>
    document.querySelector('pre > span.lines').getBoundingClientRect().bottom + window.scrollY);
  await source.evaluate((y) => window.scrollTo(0, y - 350), view.boundary);
  await page.waitForTimeout(100);
  const left = form === 'page set' ? 240 : 40;
  await page.mouse.move(left, 100);
  await page.mouse.down();
  await page.mouse.move(left + 400, 600, { steps: 8 });
  await page.mouse.up();
  view.dragCopy = await copied(page);
  await source.evaluate(() => getSelection().selectAllChildren(document.body));
  view.allCopy = await copied(page);
  await source.evaluate(() => getSelection().removeAllRanges());

  // Printed: the source page alone (a frameset prints its frames apart).
  const printed = await context.newPage();
  await printed.goto(source.url(), { waitUntil: 'load' });
  // The file's name and dates differ between the two pages, and with them
  // the offsets in the cross-reference table.
  view.pdf = (await printed.pdf()).toString('latin1')
    .replace(/\/(CreationDate|ModDate|Title) \([^)]*\)/g, '')
    .replace(/\nxref\n[\s\S]*?%%EOF/g, '');
  await printed.close();
  await page.close();
  return view;
}

for (const form of ['single page', 'page set']) {
  test(`${form}: the lines stand in runs and read, copy and print as without them`, async () => {
    const { styled, plain } = makeReports(writeSource(), form);
    const withRuns = await readerView(styled, form);
    const without = await readerView(plain, form, withRuns.boundary);
    assert.deepEqual(withRuns.errors, []);
    // 1,400 source lines and the empty last entry, after the head lines.
    assert.ok(withRuns.runs.length >= 3, `runs: ${withRuns.runs}`);
    assert.ok(withRuns.runs.slice(0, -1).every((lines) => lines === runSize), `runs: ${withRuns.runs}`);
    assert.deepEqual(without.runs, []);
    assert.ok(withRuns.top.equals(without.top), 'the top of the page is drawn the same');
    assert.ok(withRuns.linkedAt > runSize * 10, `the link scrolled to ${withRuns.linkedAt}`);
    assert.equal(withRuns.linkedAt, without.linkedAt);
    assert.ok(withRuns.linked.equals(without.linked), 'the linked function is drawn the same');
    assert.ok(withRuns.dragCopy.split('\n').length > 10, withRuns.dragCopy);
    assert.equal(withRuns.dragCopy, without.dragCopy);
    assert.ok(withRuns.allCopy.includes('function 199:'), 'select-all copies the last lines');
    assert.equal(withRuns.allCopy, without.allCopy);
    assert.ok(withRuns.pdf === without.pdf, 'the printed page is the same');
  });
}
