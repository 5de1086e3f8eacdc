'use strict';
// Measures a collapsible page in headless chromium, with the script that
// brenok-report writes now and with the previous script (previous_script.txt)
// on the same lines, in one run:
//   - page load: from the start of the navigation to the first frame drawn
//     after the load event;
//   - a mouse-down on the line of a small block (a few lines, in the middle
//     of the page) to the next frame drawn after the block opened or closed
//     (the new page toggles on the click that follows, so its figure
//     includes the release);
//   - open all and close all: from the mouse-down on the control to the next
//     frame drawn;
//   - a find that hits a line inside closed blocks (a link to the text of a
//     line three levels deep, found by the browser's own search as its find
//     is): the browser's search, from the load event to its match, and from
//     the match to the next frame drawn after the page opened the blocks.
// Every figure is the median of RUNS page loads (several toggles each).
//
//   node measure.js PAGE.htm      (BRENOK_CHROMIUM names the browser)

const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');

const runs = Number(process.env.RUNS || 3);
const toggles = 6;

// The page as the previous script would have made it: the same lines, the
// previous two script blocks in place of the new ones.
function writePreviousPage(page, out) {
  const text = fs.readFileSync(page, 'utf8');
  const start = text.indexOf('<SCRIPT');
  const end = text.indexOf('<body>');
  const head = text.slice(start, end);
  let deepest = 2;
  for (const match of head.matchAll(/DIV\.ex(\d+) /g)) deepest = Math.max(deepest, Number(match[1]));
  const rules = (rule) => {
    const lines = [];
    for (let k = 2; k <= deepest; k++) lines.push(`  styleStr += "DIV.ex${k}  {${rule}}";`);
    return lines.join('\r\n');
  };
  const script = fs.readFileSync(path.join(__dirname, 'previous_script.txt'), 'utf8')
    .split('\n')
    .filter((line) => !line.startsWith('#'))
    .join('\r\n')
    .replace('  @LAYER_RULES@', rules('position:absolute;visibility:hidden;left:0pt;'))
    .replace('  @OTHER_RULES@', rules('position:relative;display:none;margin-left:0px;'));
  fs.writeFileSync(out, text.slice(0, start) + script + text.slice(end));
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// In the page: the time from the last mouse-down to the frame drawn after
// the event `after` (the one that toggles) has been handled.
function armFrameTimer(page, after) {
  return page.evaluate((eventName) => {
    window.benchDone = new Promise((resolve) => {
      let pressed = 0;
      window.addEventListener('mousedown', (e) => { pressed = e.timeStamp; }, { capture: true, once: true });
      window.addEventListener(eventName, () => {
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => resolve(performance.now() - pressed);
          channel.port2.postMessage(0);
        });
      }, { once: true });
    });
  }, after);
}

async function settle(page) {
  await page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 50)))));
}

async function pressOn(page, box, after) {
  await armFrameTimer(page, after);
  await page.mouse.move(box.x, box.y);
  await page.mouse.down();
  await page.mouse.up();
  return page.evaluate(() => window.benchDone);
}

async function measure(browser, url, isNew) {
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  await page.goto(url, { waitUntil: 'load', timeout: 180000 });
  const load = await page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now());
      channel.port2.postMessage(0);
    });
  }));

  // A block of three to six lines in the middle of the page.
  const id = await page.evaluate(() => {
    const level1 = Array.from(document.querySelectorAll('div.ex1'));
    for (let i = Math.floor(level1.length / 2); i < level1.length; i++) {
      const children = document.querySelectorAll(`div.ex2[id^="${level1[i].id}_"]`).length;
      if (children >= 3 && children <= 6) return level1[i].id;
    }
    return level1[0].id;
  });
  await page.locator(`#${id}`).scrollIntoViewIfNeeded();
  await settle(page);
  const line = await page.locator(`#${id}`).boundingBox();
  const spot = { x: line.x + 300, y: line.y + line.height / 2 };
  const toggle = [];
  for (let i = 0; i < toggles; i++) {
    toggle.push(await pressOn(page, spot, isNew ? 'click' : 'mousedown'));
    await settle(page);
  }

  let openAll = NaN;
  let closeAll = NaN;
  let search = NaN;
  let found = NaN;
  if (isNew) {
    const control = async (label) => {
      const box = await page.locator('#foldControls button', { hasText: label }).boundingBox();
      const ms = await pressOn(page, { x: box.x + box.width / 2, y: box.y + box.height / 2 }, 'click');
      await settle(page);
      return ms;
    };
    openAll = await control('すべて開く');
    closeAll = await control('すべて閉じる');
    ({ search, found } = await measureFind(browser, url, await closedWord(page)));
  }
  await page.close();
  return { load, toggle: median(toggle), openAll, closeAll, search, found };
}

// A word that the page holds once, on a line three levels deep (closed at
// load), in the middle of the page.
function closedWord(page) {
  return page.evaluate(() => {
    const text = document.body.textContent;
    const deep = document.querySelectorAll('div.ex3');
    for (let i = Math.floor(deep.length / 2); i < deep.length; i++) {
      for (const word of deep[i].textContent.match(/[A-Za-z_][A-Za-z0-9_]{9,}/g) || []) {
        const at = text.indexOf(word);
        if (at >= 0 && text.indexOf(word, at + 1) < 0) return word;
      }
    }
    return null;
  });
}

async function measureFind(browser, url, word) {
  if (!word) return { search: NaN, found: NaN };
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  await page.addInitScript(() => {
    document.addEventListener('beforematch', () => {
      window.matchAt = performance.now();
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => { window.shownAt = performance.now(); };
        channel.port2.postMessage(0);
      });
    }, { capture: true, once: true });
  });
  await page.goto(`${url}#:~:text=${word}`, { waitUntil: 'load', timeout: 180000 });
  // A browser or page whose find does not see closed lines never matches.
  const matched = await page.waitForFunction(() => window.shownAt !== undefined, null,
    { timeout: 60000 }).then(() => true, () => false);
  if (!matched) {
    await page.close();
    return { search: NaN, found: NaN };
  }
  const times = await page.evaluate(() => ({
    search: window.matchAt - performance.getEntriesByType('navigation')[0].loadEventEnd,
    found: window.shownAt - window.matchAt,
  }));
  await page.close();
  return times;
}

async function main() {
  const page = process.argv[2];
  const previous = page.replace(/\.htm$/, '.previous.htm');
  writePreviousPage(page, previous);
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.BRENOK_CHROMIUM, headless: true, args });
  const results = { previous: [], now: [] };
  for (let run = 0; run < runs; run++) {
    results.previous.push(await measure(browser, pathToFileURL(previous).href, false));
    results.now.push(await measure(browser, pathToFileURL(page).href, true));
  }
  await browser.close();

  const figure = (list, key) => {
    const value = median(list.map((r) => r[key]));
    return Number.isNaN(value) ? 'none' : `${value.toFixed(0)} ms`;
  };
  const rows = [
    ['page load, to the first frame', 'load', 'no slower than before'],
    ['mouse-down on a small block, to the next frame', 'toggle', 'under 50 ms'],
    ['open all, to the next frame', 'openAll', 'under 500 ms'],
    ['close all, to the next frame', 'closeAll', 'under 500 ms'],
    ['find in a closed block: the browser\'s search', 'search', 'the browser\'s own'],
    ['find in a closed block: match to the next frame', 'found', 'a frame or two'],
  ];
  console.log(`Median of ${runs} loads of each page (${toggles} toggles each):`);
  console.log(`  ${''.padEnd(48)} ${'before'.padStart(10)} ${'now'.padStart(10)}   target`);
  for (const [label, key, target] of rows) {
    console.log(`  ${label.padEnd(48)} ${figure(results.previous, key).padStart(10)} ` +
      `${figure(results.now, key).padStart(10)}   ${target}`);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
