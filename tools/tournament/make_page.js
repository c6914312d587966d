// Builds the tournament page: the CSV of the matches and the plotting library, both inlined into
// page.html, so the page opens offline from a file.
//   node make_page.js MATCHES.csv OUT.html
'use strict';
const fs = require('fs');
const path = require('path');

function parseCsv(text) {
  const rows = [];
  let row = [], field = '', quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { field += '"'; i++; }
      else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') { row.push(field); field = ''; }
    else if (c === '\n' || c === '\r') {
      if (c === '\r' && text[i + 1] === '\n') i++;
      row.push(field); rows.push(row); row = []; field = '';
    } else field += c;
  }
  if (field !== '' || row.length) { row.push(field); rows.push(row); }
  return rows.filter((r) => r.length > 1 || r[0] !== '');
}

function main() {
  const [csvPath, outPath] = process.argv.slice(2);
  if (!csvPath || !outPath) {
    console.error('usage: node make_page.js MATCHES.csv OUT.html');
    process.exit(2);
  }
  const rows = parseCsv(fs.readFileSync(csvPath, 'utf8'));
  if (rows.length < 2) {
    console.error(`make_page: ${csvPath} holds no match`);
    process.exit(1);
  }
  const header = rows[0];
  const matches = rows.slice(1).map((r) => Object.fromEntries(header.map((h, i) => [h, r[i] ?? ''])));
  const library = fs.readFileSync(path.join(__dirname, 'node_modules', 'chart.js', 'dist', 'chart.umd.min.js'), 'utf8');
  const template = fs.readFileSync(path.join(__dirname, 'page.html'), 'utf8');
  // A "</script" inside inlined text would end the script element early.
  const safe = (s) => s.replace(/<\/script/gi, '<\\/script');
  // Each placeholder comes before the text put in ahead of it, so nothing inlined is searched.
  const page = template
    .replace('<!--GENERATED-->', () => `Generated ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC.`)
    .replace('/*PLOTTING_LIBRARY*/', () => safe(library))
    .replace('/*MATCHES*/', () => safe(JSON.stringify(matches)));
  fs.writeFileSync(outPath, page);
}

main();
