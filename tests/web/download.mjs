// A phone's first visit: what it fetches from our server before the menu shows, and how long
// the menu takes on a slow link. Both pages start with no cache, as a phone that never came.
import { Game, check, server } from "./page.mjs";

// What a first visit may fetch, encoded as sent, up to the menu.
const COLD_VISIT_BUDGET_BYTES = 3_000_000;
// A slow phone link: 10 Mbit/s down, 60 ms each way and back.
const SLOW_LINK = { offline: false, latency: 60, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8 };
const SLOW_LINK_MENU_SECONDS = 3;

/// A fresh page in a fresh browser context (no cache, no service worker of an earlier step),
/// its traffic watched from the start; `link` slows it.
async function coldPage(browser, link) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const network = await page.createCDPSession();
  await network.send("Network.enable");
  await network.send("Network.setCacheDisabled", { cacheDisabled: true });
  if (link) await network.send("Network.emulateNetworkConditions", link);
  const traffic = { bytes: 0, responses: 0 };
  network.on("Network.loadingFinished", (event) => {
    traffic.bytes += event.encodedDataLength;
    traffic.responses += 1;
  });
  return { context, page, traffic };
}

/// Loads the page and waits for the menu's first state line; resolves with the seconds from
/// the navigation to it.
async function untilTheMenu(page) {
  const game = new Game(page, 844, 390);
  const navigated = Date.now();
  await page.goto(`${server.baseUrl}/index.html?state=5`, { waitUntil: "load" });
  await game.until("the menu", (s) => s.scene === "MainMenu");
  return (Date.now() - navigated) / 1000;
}

/// The encoded bytes of every response of a cold visit up to the menu.
export async function coldVisitBytes(browser) {
  const { context, page, traffic } = await coldPage(browser, null);
  await untilTheMenu(page);
  check(traffic.bytes <= COLD_VISIT_BUDGET_BYTES,
        `a cold visit fetches ${traffic.bytes} bytes in ${traffic.responses} responses up to the menu, ` +
        `within ${COLD_VISIT_BUDGET_BYTES}`);
  await context.close();
  return traffic.bytes;
}

/// The seconds from the navigation to the menu on the slow link.
export async function menuOnASlowLink(browser) {
  const { context, page } = await coldPage(browser, SLOW_LINK);
  const seconds = await untilTheMenu(page);
  check(seconds <= SLOW_LINK_MENU_SECONDS,
        `on a 10 Mbit/s, 60 ms link the menu shows ${seconds.toFixed(2)} s after the navigation, ` +
        `within ${SLOW_LINK_MENU_SECONDS}`);
  await context.close();
  return seconds;
}
