'use strict';
// The name search of the project page in headless chromium, loaded from the
// file system: typing the beginning of a name in any case lists the
// definitions it begins (at most 50, the rest counted), Enter opens the
// first, and names that look like markup or script stay text.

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

const work = setting('BRENOK_SEARCH_DIR');

// 120 functions "lookup_<n>", a few names of other cases and scripts, and
// hostile names and places.
function names() {
  const rows = [];
  for (let i = 0; i < 120; ++i) rows.push(['function', `lookup_${String(i).padStart(3, '0')}`, `kernel/a.c:${i + 1}`, `a.c.htm#L${i + 1}`]);
  rows.push(['type', 'LookupTable', 'java/Lookup.java:3', 'Lookup.java.htm#L3']);
  rows.push(['type', 'Outer$Inner', 'java/Outer.java:9', 'Outer.java.htm#L9']);
  rows.push(['type', 'Ωmega', 'java/Ω.java:1', 'target.htm#L1']);
  rows.push(['macro', '</script><b>x', 'a "q" & \'s\'.h:2', 'x.htm?a=1&b="2"']);
  rows.push(['function', 'ωmega_low', 'w.c:4', 'w.htm#L4']);
  return rows.map((r) => r.join('\t')).join('\n') + '\n';
}

let browser;
let url;

before(async () => {
  fs.rmSync(work, { recursive: true, force: true });
  execFileSync(setting('BRENOK_SEARCH_PAGE'), [work], { input: names() });
  fs.writeFileSync(path.join(work, 'target.htm'), '<html><body id="target">target</body></html>');
  url = pathToFileURL(path.join(work, 'index.htm')).href;
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: setting('BRENOK_CHROMIUM'), headless: true, args });
});

after(async () => {
  if (browser) await browser.close();
});

async function listed(page) {
  return page.evaluate(() => {
    const list = document.getElementById('brenok-found');
    return {
      rows: Array.from(list.querySelectorAll('a')).map((a) => ({ text: a.textContent, href: a.getAttribute('href') })),
      text: list.textContent,
    };
  });
}

test('typing a name\'s beginning lists its definitions, Enter opens the first', async () => {
  const page = await browser.newPage({ viewport: { width: 1000, height: 800 } });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url, { waitUntil: 'load' });
  const field = page.locator('#brenok-search');

  // Case does not matter; 50 shown in name order, the rest counted.
  await field.type('LOOK');
  let found = await listed(page);
  assert.equal(found.rows.length, 50);
  assert.equal(found.rows[0].text, 'function lookup_000  kernel/a.c:1');
  assert.equal(found.rows[0].href, 'a.c.htm#L1');
  assert.match(found.text, /\.\.\. 71 more/);
  await field.type('upt');
  found = await listed(page);
  assert.deepEqual(found.rows.map((r) => r.text), ['type     LookupTable  java/Lookup.java:3']);
  if (process.env.BRENOK_SCREENSHOT) await page.screenshot({ path: process.env.BRENOK_SCREENSHOT });

  // '$', letters outside ASCII, and text that looks like markup.
  for (const [typed, expected] of [['outer$', ['type     Outer$Inner  java/Outer.java:9']],
    ['ΩM', ['type     Ωmega  java/Ω.java:1', 'function ωmega_low  w.c:4']],
    ['</script', ['macro    </script><b>x  a "q" & \'s\'.h:2']],
    ['nothing', []]]) {
    await field.fill(typed);
    found = await listed(page);
    assert.deepEqual(found.rows.map((r) => r.text), expected, typed);
  }
  found = await listed(page);
  assert.equal(await page.evaluate(() => document.querySelectorAll('#brenok-found b').length), 0);
  await field.fill('</script');
  assert.equal((await listed(page)).rows[0].href, 'x.htm?a=1&b="2"');

  // An emptied field lists nothing; Enter opens the first match.
  await field.fill('');
  assert.equal((await listed(page)).text, '');
  await field.fill('ωm');
  await field.press('Enter');
  await page.waitForURL(/target\.htm#L1$/);
  assert.equal(await page.locator('#target').textContent(), 'target');
  assert.deepEqual(errors, []);
  await page.close();
});
