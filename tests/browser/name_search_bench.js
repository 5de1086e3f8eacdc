'use strict';
// How long the project page's name search takes to follow a key, in
// headless chromium, on a page that write_search_page made:
//
//   node name_search_bench.js PAGE_DIR [PREFIX]
//
// Types PREFIX (default "get") one key at a time and reports, per key, the
// time from the key's event to the end of the frame that shows the list
// (the search's handler, the layout and the paint), and the time the page takes to load and sort the
// names. BRENOK_CHROMIUM names the browser.

const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');

async function main() {
  const dir = process.argv[2];
  const prefix = process.argv[3] || 'get';
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.BRENOK_CHROMIUM || '/usr/bin/chromium', headless: true, args });
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
  const started = Date.now();
  await page.goto(pathToFileURL(path.join(dir, 'index.htm')).href, { waitUntil: 'load' });
  const loaded = Date.now() - started;
  const count = await page.evaluate(() => (window.brenokNames || []).length / 4);
  await page.focus('#brenok-search');
  const times = [];
  for (let round = 0; round < 5; ++round) {
    await page.fill('#brenok-search', '');
    for (const key of prefix) {
      await page.evaluate(() => {
        const field = document.getElementById('brenok-search');
        window.brenokDrawn = new Promise((resolve) => {
          field.addEventListener('keydown', (e) => {
            const at = e.timeStamp;
            field.addEventListener('input', () => {
              requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - at), 0));
            }, { once: true });
          }, { once: true });
        });
      });
      await page.keyboard.type(key);
      times.push(await page.evaluate(() => window.brenokDrawn));
    }
  }
  const rows = await page.evaluate(() => document.querySelectorAll('#brenok-found a').length);
  times.sort((a, b) => a - b);
  const median = times[times.length >> 1];
  console.log(`names ${count}, page load ${loaded} ms, rows shown ${rows}`);
  console.log(`key to list drawn: median ${median.toFixed(1)} ms, worst ${times[times.length - 1].toFixed(1)} ms over ${times.length} keys`);
  if (process.env.BRENOK_SCREENSHOT) await page.screenshot({ path: process.env.BRENOK_SCREENSHOT });
  await browser.close();
}

main().catch((error) => { console.error(error); process.exit(1); });
