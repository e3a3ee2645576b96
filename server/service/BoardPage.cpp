/*
 * Holds the whole board page, with its style and script, as one string, and hands out copies with
 * the play link hidden or shown. In the browser the script asks for the board names once, then
 * reloads the top lists and the daily board every 15 seconds, whichever tab is open; a search goes
 * over the same names. Each reload fetches its data before it replaces any rows, so when the
 * service cannot be reached the last rows stay in view under a retry message. A failed fetch of
 * the names is tried again on the next reload.
 */
#include "BoardPage.h"

namespace board {

// The raw literal ends only at a closing parenthesis followed by html and a quote, so quotes and
// backslashes in the script need no escaping, but that sequence must not appear in the page. The
// countdown adds the time since the fetch to the service's own clock. With 3725000 ms left, s is
// 3725: 3725 / 3600 gives 1 hour, 62 % 60 gives 2 minutes and 3725 % 60 gives 5 seconds, shown as
// 01:02:05. A constant at namespace scope is normally local to its file; the header's extern
// declaration makes this one visible elsewhere.
const std::string_view kBoardPageHtml = R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Brinewick - global boards</title>
<style>
  :root { --deep: #06264a; --mid: #0b4a7a; --foam: #e8f6ff; --coin: #ffc93c; --row: rgba(255,255,255,0.07); }
  * { box-sizing: border-box; }
  body { margin: 0; min-height: 100vh; color: var(--foam);
         background: linear-gradient(180deg, #0d5e94 0%, var(--mid) 30%, var(--deep) 100%);
         font-family: "Comfortaa", "Quicksand", "Nunito", "Varela Round", "Arial Rounded MT Bold", system-ui, sans-serif;
         font-weight: 700; }
  header { text-align: center; padding: 28px 16px 8px; }
  h1 { margin: 0; font-size: clamp(28px, 7vw, 48px); letter-spacing: 1px; text-shadow: 0 3px 0 rgba(0,0,0,0.25); }
  .sub { opacity: 0.75; font-size: 14px; margin-top: 6px; }
  .play { display: inline-block; margin-top: 12px; padding: 8px 18px; border-radius: 18px; background: var(--coin);
          color: var(--deep); text-decoration: none; }
  .play[hidden] { display: none; }
  main { display: flex; flex-wrap: wrap; gap: 20px; justify-content: center; padding: 16px; }
  section { background: rgba(3, 22, 44, 0.55); border-radius: 22px; padding: 16px 14px 10px;
            width: 100%; max-width: 460px; box-shadow: 0 8px 24px rgba(0,0,0,0.3); }
  h2 { margin: 0 0 10px; font-size: 22px; text-align: center; color: var(--coin); text-transform: capitalize; }
  ol { list-style: none; margin: 0; padding: 0; }
  li { display: grid; grid-template-columns: 3em 1fr auto auto; align-items: center; gap: 8px;
       padding: 8px 12px; border-radius: 14px; margin-bottom: 4px; background: var(--row); font-size: 17px; }
  li .rank { opacity: 0.8; }
  li .name { overflow: hidden; text-overflow: ellipsis; white-space: nowrap; }
  li .score { color: var(--coin); font-variant-numeric: tabular-nums; }
  li .date { opacity: 0.6; font-size: 12px; font-variant-numeric: tabular-nums; }
  .count { text-align: center; opacity: 0.75; font-size: 13px; margin: -4px 0 10px; }
  form { display: flex; gap: 8px; justify-content: center; margin: 14px auto 0; max-width: 460px; padding: 0 16px; }
  input, button { font: inherit; border: 0; border-radius: 14px; padding: 8px 12px; }
  input { flex: 1; min-width: 0; background: var(--foam); color: var(--deep); }
  button { background: var(--coin); color: var(--deep); cursor: pointer; }
  .found { display: flex; justify-content: center; padding: 16px 16px 0; }
  #found:empty { display: none; }
  #boards li:nth-child(1) { background: rgba(255, 201, 60, 0.25); }
  .empty { text-align: center; opacity: 0.7; padding: 18px; }
  nav { display: flex; gap: 8px; justify-content: center; margin-top: 14px; }
  nav button { background: rgba(255,255,255,0.15); color: var(--foam); }
  nav button.on { background: var(--coin); color: var(--deep); }
  [hidden] { display: none !important; }
  #daily li { grid-template-columns: 3em 1fr auto auto; }
  li .character { opacity: 0.75; font-size: 12px; }
  .line { text-align: center; font-size: 14px; margin: 0 0 8px; }
  .rules { opacity: 0.7; font-size: 12px; }
</style>
</head>
<body>
<header><h1>Brinewick</h1><div class="sub" id="status">Loading the boards...</div>
<form id="find"><input id="who" name="find" placeholder="Find a player by name or id" maxlength="96" autocomplete="off">
<button type="submit">Find</button></form>
<a id="play" class="play" href="/play/" hidden>Play in your browser</a>
<nav><button type="button" id="tab-boards" class="on">Boards</button><button type="button" id="tab-daily">Daily</button></nav></header>
<div class="found"><section id="found"></section></div>
<main id="boards"></main>
<main id="daily-tab" hidden><section id="daily">
<h2 id="daily-title">Daily challenge</h2>
<div class="line" id="daily-left"></div>
<div class="line" id="daily-yesterday"></div>
<div class="count" id="daily-count"></div>
<ol id="daily-top"></ol>
<div class="line rules" id="daily-rules"></div>
</section></main>
<script>
"use strict";
function el(tag, cls, text) {
  const node = document.createElement(tag);
  if (cls) node.className = cls;
  if (text !== undefined) node.textContent = String(text);
  return node;
}
async function getJson(path) {
  const r = await fetch(path, {cache: "no-store"});
  if (!r.ok) throw new Error(path + ": " + r.status);
  return r.json();
}
function day(ms) { return new Date(ms).toISOString().slice(0, 10); }
function entryRow(e) {
  const li = el("li");
  li.appendChild(el("span", "rank", e.rank));
  li.appendChild(el("span", "name", e.name));
  li.appendChild(el("span", "score", e.score));
  li.appendChild(el("span", "date", day(e.at)));
  return li;
}
function characterOf(e) { return e.character === undefined || e.character === null ? "" : "character " + e.character; }
function plural(n) { return n + (n === 1 ? " player" : " players"); }
let boardNames = null;
async function boards() {
  if (!boardNames) boardNames = (await getJson("/v1/boards")).boards;
  return boardNames;
}
// A player's id (64 hex digits) or the start of a name, on every board.
async function find(query) {
  const found = document.getElementById("found");
  query = query.trim();
  if (!query) { found.replaceChildren(); return; }
  found.replaceChildren(el("div", "empty", "Searching..."));
  const isId = /^[0-9a-fA-F]{64}$/.test(query);
  const results = await Promise.all((await boards()).map(async b => {
    const base = "/v1/boards/" + encodeURIComponent(b) + "/players";
    if (!isId) return {board: b, entries: (await getJson(base + "?name=" + encodeURIComponent(query))).entries};
    const r = await fetch(base + "/" + query.toLowerCase(), {cache: "no-store"});
    return {board: b, entries: r.ok ? [await r.json()] : []};
  }));
  const nodes = [el("h2", "", "Found")];
  for (const res of results.filter(r => r.entries.length > 0)) {
    nodes.push(el("div", "count", res.board));
    const ol = el("ol");
    for (const e of res.entries) ol.appendChild(entryRow(e));
    nodes.push(ol);
  }
  if (nodes.length === 1) nodes.push(el("div", "empty", "Nobody by that name or id"));
  found.replaceChildren(...nodes);
}
document.getElementById("find").addEventListener("submit", ev => {
  ev.preventDefault();
  const query = document.getElementById("who").value;
  history.replaceState(null, "", query.trim() ? "?find=" + encodeURIComponent(query.trim()) : "/");
  find(query).catch(() => { document.getElementById("found").replaceChildren(el("div", "empty", "Search failed")); });
});
async function refresh() {
  const status = document.getElementById("status");
  try {
    const tops = await Promise.all((await boards()).map(b => getJson("/v1/boards/" + encodeURIComponent(b) + "/top?n=100")));
    const main = document.getElementById("boards");
    const sections = tops.map(top => {
      const section = el("section");
      section.appendChild(el("h2", "", top.board));
      section.appendChild(el("div", "count", plural(top.players)));
      if (top.entries.length === 0) section.appendChild(el("div", "empty", "No verified runs yet"));
      const ol = el("ol");
      for (const e of top.entries) ol.appendChild(entryRow(e));
      section.appendChild(ol);
      return section;
    });
    main.replaceChildren(...sections);
    status.textContent = "Every score replayed and verified - updated " + new Date().toLocaleTimeString();
  } catch (err) {
    status.textContent = "The boards are out of reach, retrying...";
  }
}
// The day's board: its top 100 with each best's character, yesterday's winner, the time
// left (counted from the service's clock, not this machine's) and the rules every run of
// the day shares.
let daily = null;
function two(n) { return String(n).padStart(2, "0"); }
function showLeft() {
  if (!daily) return;
  const left = daily.closes - (daily.now + (Date.now() - daily.fetchedAt));
  const node = document.getElementById("daily-left");
  if (left <= 0) { node.textContent = "The day has closed"; return; }
  const s = Math.floor(left / 1000);
  node.textContent = "Closes in " + two(Math.floor(s / 3600)) + ":" + two(Math.floor(s / 60) % 60) + ":" + two(s % 60);
}
async function refreshDaily() {
  try {
    const d = await getJson("/v1/daily");
    d.fetchedAt = Date.now();
    daily = d;
    const top = await getJson("/v1/boards/" + encodeURIComponent(d.board) + "/top?n=100");
    document.getElementById("daily-title").textContent = "Daily challenge " + d.day;
    showLeft();
    const w = d.yesterday.winner;
    document.getElementById("daily-yesterday").textContent = w
      ? "Yesterday's winner: " + w.name + " with " + w.score + (characterOf(w) ? " (" + characterOf(w) + ")" : "")
      : "Yesterday had no winner";
    document.getElementById("daily-count").textContent = plural(top.players);
    const rows = top.entries.map(e => {
      const li = el("li");
      li.appendChild(el("span", "rank", e.rank));
      li.appendChild(el("span", "name", e.name));
      li.appendChild(el("span", "character", characterOf(e)));
      li.appendChild(el("span", "score", e.score));
      return li;
    });
    if (rows.length === 0) rows.push(el("div", "empty", "No verified runs today yet"));
    document.getElementById("daily-top").replaceChildren(...rows);
    const rules = Object.entries(d.rules).map(([k, v]) => k + " = " + v).join(", ");
    document.getElementById("daily-rules").textContent =
      "Everyone plays the same start today: the same sharks, the same clock, and the remote values fixed (" +
      rules + "). Runs of other players are published once the day closes.";
  } catch (err) {
    document.getElementById("daily-left").textContent = "The daily board is out of reach, retrying...";
  }
}
function showTab(which) {
  const isDaily = which === "daily";
  document.getElementById("boards").hidden = isDaily;
  document.getElementById("daily-tab").hidden = !isDaily;
  document.getElementById("tab-boards").classList.toggle("on", !isDaily);
  document.getElementById("tab-daily").classList.toggle("on", isDaily);
}
document.getElementById("tab-boards").addEventListener("click", () => showTab("boards"));
document.getElementById("tab-daily").addEventListener("click", () => showTab("daily"));
if (new URLSearchParams(location.search).get("tab") === "daily") showTab("daily");
refreshDaily();
setInterval(refreshDaily, 15000);
setInterval(showLeft, 1000);
const asked = new URLSearchParams(location.search).get("find");
if (asked) {
  document.getElementById("who").value = asked;
  find(asked).catch(() => {});
}
refresh();
setInterval(refresh, 15000);
</script>
</body>
</html>
)html";

// Nothing in the page's script ever shows the play link, so whether a visitor sees it is settled
// here, before the page is sent. With withPlay false the result equals kBoardPageHtml byte for
// byte. With true, the hidden attribute is cut out of the link's tag and the rest stays as it was,
// which makes the result seven characters shorter. Anything that depends on the length must
// therefore measure the returned string, not the constant. Each call builds and searches a new
// copy of the page, so a caller that needs it often may prefer to keep the result.
std::string BoardPageHtml(bool withPlay) {
  // The constant is a view of read-only literal text, so the edit needs a string of its own. The
  // caller owns the copy, and no call can change what another one gets, so the shown and the
  // hidden form can exist side by side.
  std::string page(kBoardPageHtml);
  // Has to match the end of the link's opening tag in the page above character for character,
  // including the leading space, the order of the attributes and the closing bracket. If that tag
  // is edited, for example by putting hidden before href or adding another attribute after it,
  // find returns npos and the link stays hidden without any error, even for a board that serves
  // the game. Change the tag, this text and its replacement together. Only the first match is
  // replaced, which is enough because the text occurs once in the page.
  constexpr std::string_view kHiddenLink = R"( href="/play/" hidden>)";
  if (withPlay)
    if (size_t at = page.find(kHiddenLink); at != std::string::npos)
      page.replace(at, kHiddenLink.size(), R"( href="/play/">)");
  // Also reached with the page unchanged when the link's text was not found. The caller cannot
  // tell this from the case where no link was wanted, so a test that looks for the link without
  // its hidden attribute is the way to notice a mismatch.
  return page;
}

}  // namespace board
