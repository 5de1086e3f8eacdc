'use strict';
// Opens the project page that brenok-report makes of a small tree in
// headless chromium: every file link opens the file's report, and every
// function link opens the report at the function's anchor, scrolled into
// view, in the single-page and the page-set forms.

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

const work = setting('BRENOK_PROJECT_DIR');
const tree = path.join(work, 'tree');

// A tree of the folding fixtures, one under a folder whose name needs
// percent-encoding, with a long file so that a function lies far down.
function makeTree() {
  fs.rmSync(work, { recursive: true, force: true });
  const fixtures = setting('BRENOK_FIXTURES');
  const place = (name, folder) => {
    fs.mkdirSync(path.join(tree, folder), { recursive: true });
    fs.copyFileSync(path.join(fixtures, name), path.join(tree, folder, name));
  };
  place('nested.c', 'src');
  place('operators.cpp', 'src/a #1 日本');
  place('Nested.java', 'java');
  let long = '';
  for (let i = 0; i < 300; ++i) long += `int f${i}(int x) {\n  if (x) {\n    return ${i};\n  }\n  return 0;\n}\n`;
  fs.writeFileSync(path.join(tree, 'src', 'long.c'), '/* many functions */\n' + long);
}

// Writes the project report; returns the URL of the project page.
function makeProject(name, frame) {
  const out = path.join(work, name);
  // Without cross-references the index leads to the functions' anchors.
  const args = ['--target', 'wwwx', '--no-xref', '--encoding', 'UTF-8', '--output', out];
  if (frame) args.push('--frame');
  args.push(tree);
  const opened = execFileSync(setting('BRENOK_REPORT'), args, { encoding: 'utf8' }).trim();
  assert.equal(opened, path.join(out, 'index.htm'));
  return pathToFileURL(opened).href;
}

let browser;

before(async () => {
  makeTree();
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: setting('BRENOK_CHROMIUM'), headless: true, args });
});

after(async () => {
  if (browser) await browser.close();
});

for (const frame of [false, true]) {
  test(`project page links open the reports at their functions (${frame ? 'page set' : 'single page'})`, async () => {
    const url = makeProject(frame ? 'set' : 'single', frame);
    const page = await browser.newPage({ viewport: { width: 1200, height: 800 } });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(url, { waitUntil: 'load' });
    if (!frame && process.env.BRENOK_SCREENSHOT) {
      await page.screenshot({ path: process.env.BRENOK_SCREENSHOT, fullPage: false });
    }
    const links = await page.evaluate(() =>
      Array.from(document.links).map((a) => ({ href: a.href, text: a.textContent })));
    const files = links.filter((l) => !l.href.includes('#'));
    const functions = links.filter((l) => l.href.includes('#'));
    assert.ok(files.some((l) => l.text === 'src/a #1 日本/operators.cpp'), 'the encoded folder is listed');
    assert.ok(functions.length > 300, `functions linked: ${functions.length}`);

    // Every file link opens a page.
    for (const link of files) {
      const response = await page.goto(link.href);
      assert.ok(response && response.ok(), `${link.text} opens`);
    }
    // The function links: a few of every file, and one far down a long file.
    const chosen = functions.filter((l, i) => i % 40 === 0 || l.text === 'f299');
    assert.ok(chosen.some((l) => l.text === 'f299'));
    for (const link of chosen) {
      await page.goto(link.href, { waitUntil: 'load' });
      const anchor = decodeURIComponent(new URL(link.href).hash.slice(1));
      const where = await page.evaluate((name) => {
        const target = document.getElementsByName(name)[0];
        if (!target) return null;
        const box = target.getBoundingClientRect();
        return { top: box.top, height: window.innerHeight, scrolled: window.scrollY };
      }, anchor);
      assert.ok(where, `${link.text}: the anchor ${anchor} is on the page`);
      assert.ok(where.top >= -2 && where.top < where.height, `${link.text}: the anchor is in view`);
      if (link.text === 'f299') assert.ok(where.scrolled > 1000, 'the page scrolled to the function');
    }
    assert.deepEqual(errors, []);
    await page.close();
  });
}
