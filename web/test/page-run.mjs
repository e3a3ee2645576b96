// Drives the page in headless Chromium (puppeteer-core): loads URL at WIDTHxHEIGHT and
// prints, one a line, what the page tells the console, until a line starts with
// UNTIL_PREFIX (then exits 0) or the page fails (exit 1: an error, a "brinewick-failed"
// line, or nothing to wait for after LIMIT_SECONDS, a guard against a hung page only).
// Usage: node page-run.mjs URL WIDTH HEIGHT UNTIL_PREFIX [SCREENSHOT.png|''] [PIXEL_RATIO]
import { createRequire } from "module";
import os from "os";
import fs from "fs";
import path from "path";

const require = createRequire(process.env.BRINEWICK_NPM_DIR + "/");
const puppeteer = require("puppeteer-core");

const [url, width, height, until, shot, ratio] = process.argv.slice(2);
const LIMIT_SECONDS = 300;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "brinewick-chromium-"));
const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--user-data-dir=" + profile];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");

const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args });
let code = 1;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: +width, height: +height, deviceScaleFactor: +(ratio || 1),
                          isMobile: +(ratio || 1) > 1, hasTouch: +(ratio || 1) > 1 });
  const done = new Promise((resolve) => {
    page.on("console", (msg) => {
      const text = msg.text();
      console.log(text);
      if (text.startsWith(until)) resolve(0);
      if (text.startsWith("brinewick-failed")) resolve(1);
    });
    page.on("pageerror", (err) => { console.log("pageerror " + err.message); resolve(1); });
    setTimeout(() => { console.log("page-run: gave up waiting for " + until); resolve(1); }, 1000 * LIMIT_SECONDS);
  });
  await page.goto(url);
  code = await done;
  if (shot) await page.screenshot({ path: shot });
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(code);
