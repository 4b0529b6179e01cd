// A link the game cannot play, and a game that stops on its own, each say why over the page and
// lead back to the menu; never a black page.
import { Game, check, server, startPage } from "./page.mjs";

// The link's query, and what the player reads. The page refuses what it can tell is wrong; the
// game refuses the rest (scene names go through its scene registry, replays must read).
const BAD_LINKS = [
  ["scene=Level%209&state=5", "There is no scene named “Level 9”."],
  ["scene=..%2F..%2Fx&state=5", "There is no scene named “../../x”."],
  // A name is shown as it was written, never read as markup.
  ["scene=%3Cb%3EBold%3C%2Fb%3E&state=5", "There is no scene named “<b>Bold</b>”."],
  ["replay=nosuch&state=5", "replay refused: content/replays/nosuch.replay: cannot be read"],
  ["replay=..%2Flevel1&state=5", "There is no replay named “../level1”: a replay’s name has only letters, digits, “-” and “_”."],
  ["frametimes=99999999999999&state=5", "The link’s frametimes must be a whole number from 0 to 216000, not “99999999999999”."],
  ["state=often", "The link’s state must be a whole number from 0 to 216000, not “often”."],
  ["fixedstep=yes&state=5", "The link’s fixedstep must be 0 or 1, not “yes”."],
  ["log=all&state=5", "The link’s log must be 0 or 1, not “all”."],
  // A setting out of its range is refused too, and the way to the menu drops it.
  ["control-size=300&state=5", "The link’s control-size must be a whole percent from 75 to 150, not “300”."],
];

// The game's own files failing to arrive: the script's load, the page's abort hook and its
// error handler.
const CUT_FILES = [
  ["tolvaren.js", /^The game could not be loaded/],
  ["tolvaren.wasm", /^The game stopped: /],
  ["tolvaren.data", /^The game stopped: .*tolvaren\.data/],
];

// The card's text once it shows (the game may first have to load to refuse).
async function stoppedText(page) {
  await page.waitForFunction(() => getComputedStyle(document.getElementById("stopped")).display !== "none",
                             { timeout: 60_000 });
  const [text, markup] = await page.$eval("#why", (p) => [p.textContent, p.children.length]);
  check(markup === 0, `the message "${text}" is plain text`);
  return text;
}

// The card's link, tapped, starts the game at its menu; the test's own state lines are put
// back if the page refused them.
async function wayBackToTheMenu(game, link) {
  const page = game.page;
  const from = game.lines.length;
  await Promise.all([page.waitForNavigation(), page.tap("#to-menu")]);
  const address = new URL(page.url());
  // The test's links carry nothing else: what is left is the state lines, unless refused.
  check(["?state=5", ""].includes(address.search),
        `${link}: the way back (${address.search || "no query"}) drops the scene, the replay and what was refused`);
  if (!address.searchParams.has("state")) {
    address.searchParams.set("state", "5");
    await page.goto(address.href);
  }
  await game.line(/^state: frame \d+ scene "MainMenu"/, from);
  check(true, `${link}: the way back starts at the menu`);
}

export async function badLinks(browser) {
  for (const [link, message] of BAD_LINKS) {
    const { game } = await startPage(browser, 640, 360, link);
    const text = await stoppedText(game.page);
    check(text === message, `?${link} says: ${text}`);
    if (link.startsWith("scene=Level")) await game.shot("bad-link");
    await wayBackToTheMenu(game, link);
    await game.page.close();
  }
}

export async function gameFilesCut(browser) {
  for (const [file, message] of CUT_FILES) {
    const page = await browser.newPage();
    await page.setViewport({ width: 640, height: 360, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
    const game = new Game(page, 640, 360);
    await page.setRequestInterception(true);
    const cut = (request) => (request.url().includes(file) ? request.abort() : request.continue());
    page.on("request", cut);
    await page.goto(`${server.baseUrl}/index.html?state=5`);
    const text = await stoppedText(page);
    check(message.test(text), `without ${file} the page says: ${text}`);
    page.off("request", cut);
    await page.setRequestInterception(false);
    await wayBackToTheMenu(game, `without ${file}`);
    await page.close();
  }
}
