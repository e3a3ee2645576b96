// Drives the page in headless Chromium (puppeteer-core): at WIDTHxHEIGHT and the pixel
// ratio, loads each URL in turn in one browser profile (a reload keeps IndexedDB) and
// prints, one a line, what the page tells the console, until lines containing each of
// that URL's WAIT words (comma-separated, in order) have come. Exits 0 when all came,
// 1 when the page fails: an error, a "brinewick-failed" line, or nothing after
// LIMIT_SECONDS (a guard against a hung page only).
// A URL of the form tap:X,Y taps the touch screen there (CSS pixels) instead of loading;
// shot:FILE saves what the page shows as a PNG (its WAIT is then "-", nothing to wait for).
// Usage: node page-run.mjs WIDTH HEIGHT RATIO URL WAIT [URL WAIT ...]
import { createRequire } from "module";
import os from "os";
import fs from "fs";
import path from "path";

const require = createRequire(process.env.BRINEWICK_NPM_DIR + "/");
const puppeteer = require("puppeteer-core");

const [width, height, ratio, ...steps] = process.argv.slice(2);
const LIMIT_SECONDS = 300;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "brinewick-chromium-"));
const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--user-data-dir=" + profile];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");

const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args });
let code = 0;
try {
  const page = await browser.newPage();
  const scale = +(ratio || 1);
  await page.setViewport({ width: +width, height: +height, deviceScaleFactor: scale, isMobile: scale > 1, hasTouch: scale > 1 });
  let waiting = [];
  let settle = () => {};
  page.on("console", (msg) => {
    const text = msg.text();
    console.log(text);
    if (text.startsWith("brinewick-failed")) settle(1);
    if (waiting[0] === "-") return;
    if (waiting.length && text.includes(waiting[0])) waiting.shift();
    if (!waiting.length) settle(0);
  });
  page.on("pageerror", (err) => { console.log("pageerror " + err.message); settle(1); });
  for (let i = 0; i + 1 < steps.length && code === 0; i += 2) {
    waiting = steps[i + 1].split(",");
    const done = new Promise((resolve) => { settle = resolve; });
    const timer = setTimeout(() => { console.log("page-run: gave up waiting for " + waiting[0]); settle(1); },
                             1000 * LIMIT_SECONDS);
    const tap = steps[i].match(/^tap:(\d+),(\d+)$/);
    const shot = steps[i].match(/^shot:(.+)$/);
    if (shot) {
      await page.screenshot({ path: shot[1] });
      settle(0);
    } else if (tap) {
      await page.touchscreen.tap(+tap[1], +tap[2]);
    } else {
      await page.goto(steps[i]);
    }
    code = await done;
    clearTimeout(timer);
  }
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(code);
