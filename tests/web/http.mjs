// Plain HTTP requests that see the bytes as sent, and Debian's nginx with
// the shipped configuration over a built site, through web/deploy/nginx.sh
// on a free port of 127.0.0.1; for the server, nginx and offline tests and
// the benchmark.
import { spawn } from 'node:child_process';
import { request } from 'node:http';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { setTimeout as Sleep } from 'node:timers/promises';

const kScript = join(import.meta.dirname, '../../web/deploy/nginx.sh');

// A port nobody listens on now (the kernel's pick, released again).
export async function FreePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// GET (or `method`) with `headers`; the body as sent, not decoded.
export function Get(url, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const target = new URL(url);
    // The path as given: ".." and "%2e%2e" reach the server unresolved.
    const path = url.slice(target.origin.length);
    const call = request({ host: target.hostname, port: target.port, path, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(chunks) }));
    });
    call.on('error', reject);
    call.end();
  });
}

// nginx.sh over `siteDir` under `basePath`, answering once it resolves; its
// access log lines (method, path, status, bytes sent, body bytes, coding)
// gather in `log`, the HEAD requests that waited for it first. stop() ends
// nginx and the script. A port taken between its pick and nginx's start is
// tried again with another.
export async function StartNginx(siteDir, basePath = '/') {
  for (let attempt = 1; ; ++attempt) {
    try {
      return await LaunchNginx(siteDir, await FreePort(), basePath);
    } catch (error) {
      if (attempt === 3 || !error.message.includes('Address already in use')) throw error;
    }
  }
}

async function LaunchNginx(siteDir, port, basePath) {
  const child = spawn('bash', [kScript, siteDir, String(port), basePath],
                      { detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve(code ?? signal)));
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) process.kill(-child.pid, 'SIGTERM');
    await exited;
  };
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const lines = createInterface({ input: child.stdout });
  const log = [];
  const first = new Promise((resolve) => lines.once('line', resolve));
  const ended = exited.then((status) => { throw new Error(`nginx.sh ended (${status}): ${stderr}`); });
  ended.catch(() => {});
  try {
    const address = (await Promise.race([first, ended])).match(/http:\S+/)[0];
    lines.on('line', (line) => log.push(line));
    // It prints the address before nginx listens: ask until it answers.
    for (let tries = 0; ; ++tries) {
      const answered = await Promise.race([Get(address, {}, 'HEAD').then(() => true, () => false), ended]);
      if (answered) break;
      if (tries === 500) throw new Error(`nginx did not answer at ${address}: ${stderr}`);
      await Sleep(20);
    }
    return { url: address, port, log, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}
