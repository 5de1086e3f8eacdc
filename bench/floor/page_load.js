'use strict';
// Loads pages in headless chromium, a fresh browser for every load, and
// prints for each page the median over RUNS loads (default 3) of:
//   - the load: from the start of the navigation to the first frame drawn
//     after the load event (of a frameset page: after its frames loaded);
//   - the browser's memory: the largest sum, sampled every 100 ms from the
//     start until half a second after that frame, of the proportional set
//     sizes (PSS) of all the browser's processes.
//
//   node page_load.js LABEL=PAGE.htm...     (BRENOK_CHROMIUM names the browser)
//
// Each page stands in a folder of its own report; MB is the size of its
// pages together.

const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');

const runs = Number(process.env.RUNS || 3);

// This process's descendants (the browser and its helpers).
function descendants() {
  const children = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch { /* the process has ended */ }
  }
  const found = [];
  const walk = (pid) => {
    for (const child of children.get(pid) || []) {
      found.push(child);
      walk(child);
    }
  };
  walk(process.pid);
  return found;
}

function browserMemory() {
  let total = 0;
  for (const pid of descendants()) {
    try {
      const match = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+)/m);
      if (match) total += Number(match[1]) * 1024;
    } catch { /* the process has ended */ }
  }
  return total;
}

async function loadOnce(file) {
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.BRENOK_CHROMIUM, headless: true, args });
  let peak = 0;
  const sampler = setInterval(() => { peak = Math.max(peak, browserMemory()); }, 100);
  try {
    const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
    await page.goto(pathToFileURL(file).href, { waitUntil: 'load', timeout: 600000 });
    const load = await page.evaluate(() => new Promise((resolve) => {
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve(performance.now());
        channel.port2.postMessage(0);
      });
    }));
    await new Promise((resolve) => setTimeout(resolve, 500));
    peak = Math.max(peak, browserMemory());
    return { load, peak };
  } finally {
    clearInterval(sampler);
    await browser.close();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  console.log(`  ${'page'.padEnd(44)} ${'MB'.padStart(8)} ${'load'.padStart(10)} ${'memory'.padStart(10)}`);
  for (const labelled of process.argv.slice(2)) {
    const at = labelled.indexOf('=');
    const [label, file] = [labelled.slice(0, at), labelled.slice(at + 1)];
    const loads = [];
    const peaks = [];
    for (let i = 0; i < runs; i++) {
      const { load, peak } = await loadOnce(file);
      loads.push(load);
      peaks.push(peak);
    }
    // Every report stands in its own folder: its size is that of its pages.
    const dir = path.dirname(file);
    const bytes = fs.readdirSync(dir).filter((name) => name.endsWith('.htm'))
      .reduce((sum, name) => sum + fs.statSync(path.join(dir, name)).size, 0);
    const size = (bytes / 1e6).toFixed(1);
    console.log(`  ${label.padEnd(44)} ${size.padStart(8)} ${`${median(loads).toFixed(0)} ms`.padStart(10)} ` +
      `${`${(median(peaks) / 1e6).toFixed(0)} MB`.padStart(10)}`);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
