// The worked quotations and comparisons of tests/worked_quotations.json,
// written out by hand from the price list (the C++ tests read the same file
// through tests/worked_quotations.h), in the forms the page shows them.
import { readFileSync } from 'node:fs';

const kWorked = JSON.parse(readFileSync(new URL('../worked_quotations.json', import.meta.url), 'utf8'));

const Named = (list, name) => {
  const found = list.find((entry) => entry.name === name);
  if (!found) throw new Error(`worked_quotations.json has no "${name}"`);
  return found;
};

// The worked quotations a user reaches by clicks from the start.
export const kClickedQuotations = kWorked.quotations.filter(({ clicks }) => clicks !== null);

// A quotation's rows as the page shows them: [label, amount, kind], the label
// without the blank that parts it from the amount, the amount after ¥.
export function ShownRows({ items, total, renewal }) {
  const row = (label, amount, kind) => [label.trimEnd(), `¥${amount}`, kind];
  return [...items.map(([, label, amount]) => row(label, amount, 'item')),
          row(kWorked.totalLabel, total, 'total'),
          ...(renewal === null ? [] : [row(kWorked.renewalLabel, renewal, 'renewal')])];
}

export const WorkedComparison = (name) => Named(kWorked.comparisons, name);

// The edition a row is for, and the choice a column is for, as a total's
// button names them: without the current one's mark.
const Unmarked = (text) => text.replace('（選択中）', '');
export const RowEdition = (row) => Unmarked(row[0]);
export const ColumnChoice = (comparison, column) => Unmarked(comparison.columns[column].split(' ')[0]);

// A comparison's table, a line per row, cells parted by tabs: each cell its
// amount and what stands beside it parted by blanks, then, for a total the
// user may choose, choose(edition, choice).
export function TableLines(comparison, choose) {
  const cell = (row, c) => (entry) => {
    if (entry === null) return '選択できません';
    const chooseable = comparison.columns[c].endsWith('合計金額') && entry[1] !== '選択中';
    return [...entry, ...(chooseable ? [choose(RowEdition(row), ColumnChoice(comparison, c))] : [])].join(' ');
  };
  return [['SKU', ...comparison.columns].join('\t'),
          ...comparison.rows.map((row) => [row[0], ...row.slice(1).map((entry, c) => cell(row, c)(entry))].join('\t'))];
}

// The same as copied: what stands beside an amount in brackets after it.
export function CopiedLines(comparison) {
  const cell = (entry) => entry === null ? '選択できません' : entry.length === 1 ? entry[0] : `${entry[0]}（${entry[1]}）`;
  return [['SKU', ...comparison.columns].join('\t'),
          ...comparison.rows.map(([edition, ...cells]) => [edition, ...cells.map(cell)].join('\t'))];
}

// What the comparison is for, as the page lists it.
export const Basis = ({ user, product, packs }) =>
  [['ユーザ', user], ['製品', product], ['アドオンパック (Corvalo のみ)', packs.length ? packs.join('\n') : 'なし']];
