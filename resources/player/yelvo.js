// The learning player of the course pages: a small stand-in that plays a course in today's
// browsers, which no longer run applets. It has two roles, chosen by the window it is loaded in:
//
// - In the top window (the test-run page "debug.html", which holds the inert player APPLET with
//   its PARAM elements and the frame "yelvo"), it installs the player object as
//   document.TolvexCAI, reads the course's flow files, learning-control files ("frame.scn") and
//   message files ("kr.msg") from the server the page came from, walks the learning-control script
//   and shows each screen in the frame top.yelvo.course.
// - In a screen's window (a page "text.html" that includes "../yelvo.js"), it defines the page-side
//   functions the pages call: frameInit, decisionAnswer, ClickAnswer, replaceHtml, imageChange,
//   audioPlay and execWinObject. They reach the player through top.document.TolvexCAI. The control
//   page and the test-run panels, which include "yelvo.js" too, get their button and report
//   helpers the same way.
//
// The limits of the stand-in are listed in README.md beside the player's files. Text files of the
// course are Shift_JIS; this file itself is ASCII only, so any encoding the page names reads it.
(function () {
  'use strict';

  var LOG = 'yelvo: ';

  function warn(text) {
    if (window.console) console.warn(LOG + text);
  }

  // ---- Control panels --------------------------------------------------------------------------

  // The buttons of the control page ("system.html") and the test-run panels ("sst*.html") reach
  // the player through these: a button press, the player's report, and a text put into the page.
  function installPanelFunctions() {
    window.yelvoReport = function () {
      try {
        var p = window.top.document.TolvexCAI;
        return p && p.report ? p.report() : null;
      } catch (e) {
        return null;
      }
    };
    window.yelvoButton = function (which) {
      var p = null;
      try {
        p = window.top.document.TolvexCAI;
      } catch (e) {
        p = null;
      }
      if (p && p.systemButton) p.systemButton(which);
      return false;
    };
    window.yelvoText = function (id, text) {
      var element = document.getElementById(id);
      if (element) element.textContent = text;
    };
  }

  // ---- Page side ---------------------------------------------------------------------------------

  function installPageFunctions() {
    function player() {
      try {
        var p = window.top.document.TolvexCAI;
        return p && typeof p.registerScreen === 'function' ? p : null;
      } catch (e) {
        return null;
      }
    }

    // Calls a function of the page when it is defined; its failure is a warning, not the end of the
    // screen (applets no longer run, so their methods are missing).
    function callIfDefined(name) {
      if (typeof window[name] !== 'function') return;
      try {
        window[name]();
      } catch (e) {
        warn(name + '() failed: ' + e.message);
      }
    }

    window.frameInit = function () {
      var p = player();
      if (!p) {
        warn('no player in the top window');
        return;
      }
      p.registerScreen(window);
      callIfDefined('screenVariable');
      callIfDefined('userAppletPreIni');
      callIfDefined('userAppletIni');
      // Enter in a one-line answer would submit the form and reload the page.
      var forms = document.forms;
      for (var i = 0; i < forms.length; ++i) {
        forms[i].addEventListener('submit', function (event) {
          event.preventDefault();
        });
      }
    };

    window.decisionAnswer = function (n) {
      var p = player();
      if (!p) return false;
      callIfDefined('userAppletExt');
      p.answer(window, null);
      return false;
    };

    window.ClickAnswer = function (t) {
      var p = player();
      if (!p) return false;
      callIfDefined('userAppletExt');
      p.answer(window, t === undefined || t === null ? '' : String(t));
      return false;
    };

    // A variable's value goes in as text, never as markup.
    window.replaceHtml = function (id, value) {
      var element = document.getElementById(id);
      if (element) element.textContent = value === undefined || value === null ? '' : String(value);
    };

    // The tag is the page's own markup, written by the author's click area.
    window.imageChange = function (id, tag) {
      var element = document.getElementById(id);
      if (element) element.innerHTML = tag;
    };

    window.audioPlay = function (file) {
      var p = player();
      if (p) p.recordCall('audioPlay', [String(file)]);
    };

    window.execWinObject = function (kind, file) {
      var p = player();
      if (p) p.recordCall('execWinObject', [String(kind), String(file)]);
    };
  }

  // ---- Reading course files ----------------------------------------------------------------------

  var decoder = null;
  function decode(bytes) {
    if (!decoder) decoder = new TextDecoder('shift_jis');
    return decoder.decode(bytes);
  }

  // The bytes of a course file, or null when the server has none.
  function fetchBytes(url) {
    return fetch(url, { cache: 'no-store' }).then(function (response) {
      if (!response.ok) return null;
      return response.arrayBuffer().then(function (buffer) {
        return new Uint8Array(buffer);
      });
    }, function () {
      return null;
    });
  }

  // Fields of a script line: runs of TABs separate fields (so empty fields vanish), at most six
  // fields, and a field beginning with ";" is the last.
  function splitFields(line) {
    var fields = [];
    var i = 0;
    while (i < line.length && fields.length < 6) {
      while (i < line.length && line.charAt(i) === '\t') ++i;
      if (i >= line.length) break;
      var end = line.indexOf('\t', i);
      if (end < 0) end = line.length;
      var field = line.substring(i, end);
      fields.push(field);
      i = end;
      if (field.charAt(0) === ';') break;
    }
    return fields;
  }

  var MARKER = ';\u76EE\u6A19\uFF06\uFF76\uFF83\uFF7A\uFF9E\uFF98\uFF70';  // ";" goals & categories

  // The script rows of a flow file's text (the block after the marker line and the title line) and
  // the screen group's order words: "random" (its screens in a random order, with a number: only
  // that many of them) and "backPermit" (the learner may go back).
  function scriptRows(text) {
    var script = { rows: [], random: false, randomCount: 0, backPermit: false };
    var lines = text.split(/\r\n|\r|\n/);
    var isComment = function (line) {
      return line.length > 0 && line.charAt(0) === ';';
    };
    var markerSeen = false;
    for (var i = 0; i < lines.length; ++i) {
      if (!isComment(lines[i])) continue;
      if (!markerSeen) {
        markerSeen = lines[i] === MARKER;
        continue;
      }
      // The title line opens the script block.
      var j = i + 1;
      while (j < lines.length && isComment(lines[j])) ++j;
      if (j < lines.length) {
        var first = splitFields(lines[j]);
        if (first[0] === 'random' || first[0] === 'backPermit') {
          script.random = first[0] === 'random';
          script.backPermit = first[0] === 'backPermit';
          if (script.random && /^[0-9]+$/.test(first[1] || '')) script.randomCount = parseInt(first[1], 10);
          ++j;
        }
      }
      for (; j < lines.length && !isComment(lines[j]); ++j) {
        var row = splitFields(lines[j]);
        if (row.length > 0) script.rows.push(row);
      }
      return script;
    }
    return script;
  }

  // The class of a name as the script uses it: 'start', 'end', 'branch', 'screen', 'flow', 'course'
  // or '' for anything else.
  function classify(word) {
    if (!word) return '';
    var upper = word.toUpperCase();
    if (upper === 'START' || upper === 'STARTD') return 'start';
    if (upper === 'END' || upper === 'ENDD') return 'end';
    if (upper === 'BRANCH') return 'branch';
    if (word.length === 8 && word.charAt(0) === 'B' && /[0-9]/.test(word.charAt(1))) return 'branch';
    var work = upper.trim();
    if (work === 'TITLE' || /^[TE][0-9]/.test(work)) return 'screen';
    if (work.charAt(0) === 'S') {
      var k = 1;
      while (k < work.length && /[0-9]/.test(work.charAt(k))) ++k;
      if (k < work.length) work = work.substring(k);
    }
    switch (work.charAt(0)) {
      case 'D': return 'screen';
      case 'F': return 'flow';
      case 'C': return 'course';
      default: return '';
    }
  }

  // A screen's name in the script carries a "T" after its 8 characters when it asks for a password.
  function screenFolder(name) {
    if (name.length === 9 && /^[dD]/.test(name) && /[tT]$/.test(name)) return name.substring(0, 8);
    return name;
  }

  // One condition row (its fields as read): expression, execute text, the arm's item and return.
  function readArm(fields) {
    var f = fields.slice();
    for (var i = f.length - 1; i >= 0; --i) {
      if (f[i].charAt(0) === ';') {
        f.splice(i, 1);
        break;
      }
    }
    var head = f[0] || '';
    var semi = head.indexOf(';');
    var arm = {
      expression: semi < 0 ? head : head.substring(0, semi),
      execute: semi < 0 ? '' : head.substring(semi + 1),
      item: '',
      kind: '',
      ret: ''
    };
    var next = 3;
    var destination = f[2] || '';
    var kind = classify(destination);
    if (destination !== 'NULL' && (kind === 'screen' || kind === 'flow' || kind === 'course')) {
      arm.item = destination;
      arm.kind = kind;
      next = 4;
    }
    arm.ret = f[next] || '';
    return arm;
  }

  // The main line of a screen group: one entry per main row, each branching entry with its arms;
  // start and end rows keep their entry and exit actions.
  function compileFlow(key, script) {
    var rows = script.rows;
    var entries = [];
    var i = 0;
    while (i < rows.length) {
      var row = rows[i];
      ++i;
      if (row.length < 2) continue;
      var kind = classify(row[1]);
      if (!kind) continue;
      var entry = {
        number: parseInt(row[0], 10),
        kind: kind,
        word: row[1],
        name: kind === 'branch' ? (row[4] || row[1]) : row[1],
        title: kind === 'branch' ? (row[3] || '') : (row[2] || ''),
        action: kind === 'start' || kind === 'end' ? (row[2] || '') : '',
        arms: null
      };
      var count = -1;
      if (kind === 'screen' && i < rows.length && rows[i].length >= 2 && rows[i][0].toUpperCase() === 'DECISION') {
        count = parseInt(rows[i][1], 10);
        ++i;
        if (!(count >= 0)) count = -1;
      } else if (kind === 'branch') {
        count = parseInt(row[2], 10);
        if (!(count >= 0)) {
          warn(key + ': a branch without a number of conditions');
          count = 0;
        }
      }
      if (count >= 0) {
        entry.arms = [];
        for (var k = 0; k < count && i < rows.length; ++k, ++i) entry.arms.push(readArm(rows[i]));
      }
      entries.push(entry);
    }
    return {
      key: key,
      entries: entries,
      random: script.random,
      randomCount: script.randomCount,
      backPermit: script.backPermit
    };
  }

  // ---- The learning-control file -----------------------------------------------------------------

  // Thrown inside the reader only; a damaged file becomes "no answers, no decisions".
  function Damage(what) {
    this.what = what;
  }

  function Reader(bytes, start, end) {
    this.b = bytes;
    this.pos = start;
    this.end = end;
  }
  Reader.prototype.left = function () {
    return this.end - this.pos;
  };
  Reader.prototype.int = function (n) {
    if (this.left() < n) throw new Damage('a value beyond the end');
    var v = 0;
    for (var i = 0; i < n; ++i) v = v * 256 + this.b[this.pos++];
    return v;
  };
  Reader.prototype.chars = function (n) {
    if (this.left() < n) throw new Damage('a name beyond the end');
    var s = '';
    for (var i = 0; i < n; ++i) s += String.fromCharCode(this.b[this.pos++]);
    return s.toUpperCase();
  };
  Reader.prototype.peekTag = function (tag) {
    if (this.left() < tag.length) return false;
    for (var i = 0; i < tag.length; ++i) {
      var c = String.fromCharCode(this.b[this.pos + i]).toUpperCase();
      if (c !== tag.charAt(i)) return false;
    }
    return true;
  };
  // A zero-terminated text, bounded by `limit` bytes (and the end).
  Reader.prototype.text = function (limit) {
    var stop = limit === undefined ? this.end : Math.min(this.end, this.pos + limit);
    var i = this.pos;
    while (i < stop && this.b[i] !== 0) ++i;
    var s = decode(this.b.subarray(this.pos, i));
    this.pos = i < stop ? i + 1 : stop;
    return s;
  };
  // A sub-reader over the next n bytes; this reader steps over them.
  Reader.prototype.block = function (n) {
    if (this.left() < n) throw new Damage('a block beyond the end');
    var r = new Reader(this.b, this.pos, this.pos + n);
    this.pos += n;
    return r;
  };

  function readExpected(r) {
    var count = r.int(1);
    var list = [];
    for (var i = 0; i < count; ++i) {
      var item = r.block(r.int(2));
      var flags = String.fromCharCode(item.int(1), item.int(1), item.int(1));
      var value = item.int(1);
      var text = item.text();
      var action = '';
      while (item.left() >= 2 && item.peekTag('CM')) {
        item.pos += 2;
        action = item.text(item.int(2));
      }
      list.push({ flags: flags, value: value, text: text, action: action });
    }
    return list;
  }

  function readColumn(r) {
    r.int(1);  // the column's number
    var column = { code: 1, expected: [], points: 0, goals: [0, 0] };
    while (r.left() > 0) {
      if (r.peekTag('EXPA')) {
        r.pos += 4;
        column.expected = column.expected.concat(readExpected(r.block(r.int(4))));
        continue;
      }
      if (r.left() < 2) break;
      var code = r.chars(2);
      if (code === 'SP') column.points = r.int(1);
      else if (code === 'PS') r.int(1);
      else if (code === 'GL') column.goals = [r.int(1), r.int(1)];
      else if (code === 'MD') column.code = r.int(1);
      else if (code === 'GP') r.block(r.int(2));
      else throw new Damage('an unknown answer column element ' + code);
    }
    return column;
  }

  function readDecisions(r) {
    var count = r.int(1);
    var list = [];
    for (var i = 0; i < count; ++i) {
      var row = r.block(r.int(2));
      var decision = { condition: row.text(), before: 0, final: 0, retry: false, action: '' };
      while (row.left() >= 2) {
        var code = row.chars(2);
        if (code === 'MS') decision.before = row.int(1);
        else if (code === 'ME') decision.final = row.int(1);
        else if (code === 'SY') decision.retry = true;
        else if (code === 'CM') decision.action = row.text(row.int(2));
        else break;
      }
      list.push(decision);
    }
    return list;
  }

  function readControlFile(bytes) {
    var result = { columns: [], click: null, decisions: [], attempts: 1, wait: 0, entry: '' };
    var r = new Reader(bytes, 0, bytes.length);
    while (r.left() >= 8) {
      var tag = r.chars(4);
      var length = r.int(4);
      var chunk = r.block(Math.min(length, r.left()));
      if (tag !== 'FRME') continue;
      chunk.int(2);  // the head value
      while (chunk.left() > 0) {
        if (chunk.peekTag('CTRL')) {
          chunk.pos += 4;
          var column = readColumn(chunk.block(chunk.int(4)));
          if (column.code === 7) result.click = column;
          else if (result.columns.length < 97) result.columns.push(column);
          continue;
        }
        if (chunk.peekTag('DECI')) {
          chunk.pos += 4;
          result.decisions = readDecisions(chunk.block(chunk.int(4)));
          continue;
        }
        if (chunk.left() < 2) break;
        var code = chunk.chars(2);
        if (code === 'CN') result.attempts = Math.max(1, chunk.int(1));
        else if (code === 'WT') result.wait = chunk.int(2);
        else if (code === 'BL' || code === 'QN' || code === 'TM') chunk.int(1);
        else if (code === 'PO' || code === 'NX' || code === 'LV') chunk.int(2);
        else if (code === 'NR') chunk.int(4);
        else if (code === 'BX' || code === 'PD') continue;
        else if (code === 'PR') result.entry = chunk.text(chunk.int(2));
        else if (code === '??') chunk.block(chunk.int(2));
        else throw new Damage('an unknown element ' + code);
      }
    }
    return result;
  }

  // The screen's answer columns and decisions; a damaged file gives none, and `report` is told.
  function parseControlFile(id, bytes, report) {
    var empty = { columns: [], click: null, decisions: [], attempts: 1, wait: 0, entry: '' };
    if (!bytes) return empty;
    try {
      return readControlFile(bytes);
    } catch (e) {
      if (!(e instanceof Damage)) throw e;
      report(id + '/frame.scn is damaged (' + e.what + '): the screen has no answers or decisions');
      return empty;
    }
  }

  function parseMessages(bytes) {
    var messages = {};
    if (!bytes) return messages;
    var lines = decode(bytes).split(/\r\n|\r|\n/);
    for (var i = 0; i < lines.length; ++i) {
      var comma = lines[i].indexOf(',');
      if (comma < 0) continue;
      var number = lines[i].substring(0, comma).trim();
      if (!/^[0-9]+$/.test(number)) continue;
      var n = parseInt(number, 10);
      if (n > 0 && !(n in messages)) messages[n] = lines[i].substring(comma + 1).trim();
    }
    return messages;
  }

  // ---- Variables ---------------------------------------------------------------------------------

  var VARIABLE_ROWS = [
    ['TFC', 1], ['SCR', 1], ['ALP', 1], ['TIM', 1], ['PSC', 1], ['RTC', 1], ['ANS', 1], ['INT', 1],
    ['SPD', 1], ['Q', 16], ['G', 16], ['P', 16], ['C', 16], ['F', 16], ['I', 56], ['U', 40],
    ['D', 8], ['L', 16], ['NAM', 1], ['VER', 1], ['RDY', 1], ['YER', 1], ['MON', 1], ['DAY', 1],
    ['WEK', 1], ['APM', 1]
  ];

  function newVariables() {
    var v = {};
    for (var i = 0; i < VARIABLE_ROWS.length; ++i) {
      var row = VARIABLE_ROWS[i];
      if (row[1] === 1) {
        v[row[0]] = 0;
        continue;
      }
      for (var n = 1; n <= row[1]; ++n) v[row[0] + (n < 10 ? '0' : '') + n] = 0;
    }
    return v;
  }

  // ---- Conditions --------------------------------------------------------------------------------

  // Thrown inside the evaluator only; an unreadable condition does not hold.
  function Unreadable(what) {
    this.what = what;
  }

  // Integer arithmetic over variable codes, integers, parentheses and + - * / %.
  function Expression(text, variables) {
    this.s = text;
    this.i = 0;
    this.v = variables;
  }
  Expression.prototype.peek = function () {
    return this.s.charAt(this.i);
  };
  Expression.prototype.sum = function () {
    var value = this.product();
    while (this.peek() === '+' || this.peek() === '-') {
      var op = this.s.charAt(this.i++);
      var right = this.product();
      value = op === '+' ? value + right : value - right;
    }
    return value;
  };
  Expression.prototype.product = function () {
    var value = this.operand();
    while (this.peek() === '*' || this.peek() === '/' || this.peek() === '%') {
      var op = this.s.charAt(this.i++);
      var right = this.operand();
      if (op === '*') {
        value = value * right;
      } else {
        if (right === 0) throw new Unreadable('division by zero');
        value = op === '/' ? Math.trunc(value / right) : value % right;
      }
    }
    return value;
  };
  Expression.prototype.operand = function () {
    var c = this.peek();
    if (c === '(') {
      ++this.i;
      var inner = this.sum();
      if (this.peek() !== ')') throw new Unreadable('a missing ")"');
      ++this.i;
      return inner;
    }
    if (c === '-') {
      ++this.i;
      return -this.operand();
    }
    var m = /^[0-9]+/.exec(this.s.substring(this.i));
    if (m) {
      this.i += m[0].length;
      return parseInt(m[0], 10);
    }
    m = /^[A-Za-z][A-Za-z0-9]*/.exec(this.s.substring(this.i));
    if (m) {
      this.i += m[0].length;
      var name = m[0].toUpperCase();
      if (!(name in this.v)) throw new Unreadable('an unknown variable ' + m[0]);
      var value = Number(this.v[name]);
      if (!isFinite(value)) throw new Unreadable('a variable ' + name + ' that holds no number');
      return value;
    }
    throw new Unreadable('an operand expected at "' + this.s.substring(this.i) + '"');
  };

  function evaluate(text, variables) {
    var e = new Expression(text, variables);
    var value = e.sum();
    if (e.i !== text.length) throw new Unreadable('"' + text.substring(e.i) + '" left over');
    return value;
  }

  function compare(left, op, right) {
    switch (op) {
      case '<': return left < right;
      case '>': return left > right;
      case '=': return left === right;
      default: return left !== right;  // '!'
    }
  }

  // Splits "a op b" at its operator; null when there is none.
  function splitComparison(text) {
    var m = /[<>=!]/.exec(text);
    if (!m) return null;
    return { left: text.substring(0, m.index), op: m[0], right: text.substring(m.index + 1) };
  }

  // An answer pattern: one token per answer column (a category, a quoted set, "?").
  function patternHolds(text, categories) {
    var tokens = [];
    for (var i = 0; i < text.length;) {
      var c = text.charAt(i);
      if (c === "'") {
        var close = text.indexOf("'", i + 1);
        if (close < 0) throw new Unreadable('an unclosed set');
        tokens.push(text.substring(i + 1, close));
        i = close + 1;
      } else {
        tokens.push(c);
        ++i;
      }
    }
    if (tokens.length !== categories.length) {
      throw new Unreadable(tokens.length + ' answer tokens for ' + categories.length + ' answer columns');
    }
    for (var k = 0; k < tokens.length; ++k) {
      if (tokens[k] === '?') continue;
      if (tokens[k].indexOf(categories[k]) < 0) return false;
    }
    return true;
  }

  // `answer` is what the condition is asked about: the answers' categories, whether the time to
  // answer has run out, and the attempt (1 for the first answer).
  function termHolds(term, answer, variables) {
    var categories = answer.categories;
    if (term === 'Other') return true;
    if (term === '') throw new Unreadable('an empty term');
    if (term === 'T') return answer.timeUp;
    if (term.charAt(0) === '=') {
      var rest = term.substring(1);
      var count = /^'(.)'([<>=!])(.+)$/.exec(rest);
      if (count) {
        var n = 0;
        for (var i = 0; i < categories.length; ++i) {
          if (categories[i] === count[1]) ++n;
        }
        return compare(n, count[2], evaluate(count[3], variables));
      }
      var c = splitComparison(rest);
      if (!c) throw new Unreadable('no comparison');
      return compare(evaluate(c.left, variables), c.op, evaluate(c.right, variables));
    }
    var cmp = splitComparison(term);
    if (cmp) return compare(evaluate(cmp.left, variables), cmp.op, evaluate(cmp.right, variables));
    // A time-out answers nothing, so no answer pattern holds for it.
    if (answer.timeUp) return false;
    return patternHolds(term, categories);
  }

  // Splits at the commas outside quotes.
  function splitTerms(text) {
    var terms = [];
    var quoted = false;
    var start = 0;
    for (var i = 0; i < text.length; ++i) {
      var c = text.charAt(i);
      if (c === "'") quoted = !quoted;
      else if (c === ',' && !quoted) {
        terms.push(text.substring(start, i));
        start = i + 1;
      }
    }
    terms.push(text.substring(start));
    return terms;
  }

  // `answer` as termHolds takes it; a flow's branch asks with the last screen's answer.
  function conditionHolds(text, answer, variables) {
    var condition = text.trim();
    // A retry condition ("R" and the rest) holds for an answer given again, when the rest holds;
    // RTC and RDY are variables.
    if (condition.charAt(0) === 'R' && !/^R(TC|DY)[-+*\/%<>=!]/.test(condition)) {
      if (!(answer.attempt > 1)) return false;
      condition = condition.substring(1);
      if (condition === '') return true;
    }
    try {
      var terms = splitTerms(condition);
      for (var i = 0; i < terms.length; ++i) {
        if (!termHolds(terms[i], answer, variables)) return false;
      }
      return true;
    } catch (e) {
      if (!(e instanceof Unreadable)) throw e;
      warn('condition "' + text + '" is not understood (' + e.what + '): it does not hold');
      return false;
    }
  }

  // ---- The player --------------------------------------------------------------------------------

  function installPlayer() {
    var home = new URL('.', window.location.href).href;
    var flows = {};
    var caps = {};
    var search = new URLSearchParams(window.location.search);
    var state = {
      params: {},
      startKey: '',
      startValue: [],
      titles: true,
      restart: false,
      timeControl: true,
      // Tests shorten the time limits with "?yelvotimescale=<factor>" on the test-run page.
      timeScale: search.has('yelvotimescale') ? Math.max(0, Number(search.get('yelvotimescale')) || 0) : 1,
      visited: [],
      variables: newVariables(),
      calls: [],
      messages: [],
      notices: [],
      warnings: [],
      answer: { categories: [], timeUp: false, attempt: 1 },
      current: '',
      attempt: 0,
      serial: 0,
      waiting: false,
      finished: false,
      stopped: false
    };
    // The screen on show: { id, control, messages, window, answered, attempt, timer, shownAt, done }.
    var screen = null;

    function warnRun(text) {
      state.warnings.push(text);
      warn(text);
      refreshPanel();
    }

    function notice(text) {
      state.notices.push(text);
      if (window.console) console.info(LOG + text);
      refreshPanel();
    }

    function refreshPanel() {
      try {
        var panel = window.top.yelvo && window.top.yelvo.system;
        if (panel && typeof panel.yelvoShow === 'function') panel.yelvoShow();
      } catch (e) {
        // The panel is being loaded or replaced; it draws itself when it is ready.
      }
    }

    function courseWindow() {
      try {
        return window.top.yelvo && window.top.yelvo.course ? window.top.yelvo.course : null;
      } catch (e) {
        return null;
      }
    }

    // A screen group of the course at `base`.
    function loadFlow(key, base) {
      var id = base + key;
      if (flows[id]) return Promise.resolve(flows[id]);
      return fetchBytes(base + encodeURIComponent(key) + '.flw').then(function (bytes) {
        if (!bytes) return null;
        flows[id] = compileFlow(key, scriptRows(decode(bytes)));
        return flows[id];
      });
    }

    // The sections of a course's "course.cap" (names upper-cased): { SECTION: { KEY: value } }.
    function loadCap(base) {
      if (caps[base]) return Promise.resolve(caps[base]);
      return fetchBytes(base + 'course.cap').then(function (bytes) {
        if (!bytes) return null;
        var sections = {};
        var section = null;
        var lines = decode(bytes).split(/\r\n|\r|\n/);
        for (var i = 0; i < lines.length; ++i) {
          var line = lines[i].trim();
          var head = /^\[(.*)\]$/.exec(line);
          if (head) {
            section = head[1].trim().toUpperCase();
            if (!sections[section]) sections[section] = {};
            continue;
          }
          var eq = line.indexOf('=');
          if (section === null || eq < 0) continue;
          var key = line.substring(0, eq).trim().toUpperCase();
          if (!(key in sections[section])) sections[section][key] = line.substring(eq + 1).trim();
        }
        caps[base] = sections;
        return sections;
      });
    }

    // ---- Actions ----

    // Runs an action text: one or more "A(term,...)" joined by ",". A term is "name=expr" (the
    // value), a family range such as "D0708" (D07 to D08 back to 0) or a bare name (one more).
    function execute(text) {
      var rest = text.trim();
      while (rest.length > 0) {
        if (rest.substring(0, 2).toUpperCase() !== 'A(') break;
        var depth = 0;
        var close = -1;
        for (var i = 1; i < rest.length && close < 0; ++i) {
          if (rest.charAt(i) === '(') ++depth;
          else if (rest.charAt(i) === ')' && --depth === 0) close = i;
        }
        if (close < 0) break;
        var terms = splitTerms(rest.substring(2, close));
        for (var k = 0; k < terms.length; ++k) runTerm(text, terms[k].trim());
        rest = rest.substring(close + 1).trim();
        if (rest.charAt(0) === ',') rest = rest.substring(1).trim();
      }
      if (rest.length > 0) warnRun('action "' + text + '" is not understood at "' + rest + '"');
      refreshPanel();
    }

    function runTerm(text, term) {
      if (term === '') return;
      var eq = term.indexOf('=');
      if (eq < 0) {
        var name = term.toUpperCase();
        var range = /^([A-Z])([0-9]{2})([0-9]{2})$/.exec(name);
        if (range && !(name in state.variables)) {
          var from = parseInt(range[2], 10);
          var to = parseInt(range[3], 10);
          var cleared = 0;
          for (var n = from; n <= to; ++n) {
            var v = range[1] + (n < 10 ? '0' : '') + n;
            if (v in state.variables) {
              state.variables[v] = 0;
              ++cleared;
            }
          }
          if (cleared === 0) warnRun('action "' + text + '": no variables "' + term + '"');
          return;
        }
        if (name in state.variables) {
          state.variables[name] = (Number(state.variables[name]) || 0) + 1;
          return;
        }
        warnRun('action "' + text + '": no variable "' + term + '"');
        return;
      }
      var target = term.substring(0, eq).trim().toUpperCase();
      if (!(target in state.variables)) {
        warnRun('action "' + text + '": no variable "' + target + '"');
        return;
      }
      try {
        state.variables[target] = evaluate(term.substring(eq + 1).trim(), state.variables);
      } catch (e) {
        if (!(e instanceof Unreadable)) throw e;
        warnRun('action "' + text + '" is not understood (' + e.what + ')');
      }
    }

    // Free texts and comments hold actions only when they begin with "A(".
    function isAction(text) {
      return /^\s*A\(/i.test(text || '');
    }

    // ---- Showing a screen ----

    function needsMessages(control) {
      for (var i = 0; i < control.decisions.length; ++i) {
        if (control.decisions[i].before > 0 || control.decisions[i].final > 0) return true;
      }
      return false;
    }

    // Shows one screen (or a start or end page, `special`, which has no control files) and waits
    // until it has been answered: 'next', 'back' (the learner went back) or 'stop' (the run was
    // stopped meanwhile).
    async function showScreen(name, base, special) {
      if (state.stopped) return 'stop';
      var id = screenFolder(name);
      var win = courseWindow();
      if (!win) throw new Error('the frame top.yelvo.course is missing');
      // Names from the script stay names: a "/" in one cannot lead elsewhere.
      var folder = base + encodeURIComponent(id) + '/';
      var control = parseControlFile(id, null, warnRun);
      var messages = {};
      if (!special) {
        var bytes = await fetchBytes(folder + 'frame.scn');
        if (!bytes) warnRun(id + '/frame.scn is missing: the screen has no answers or decisions');
        control = parseControlFile(id, bytes, warnRun);
        if (needsMessages(control)) {
          var text = await fetchBytes(folder + 'kr.msg');
          if (!text) warnRun(id + '/kr.msg is missing: the screen shows no messages');
          messages = parseMessages(text);
        }
      }
      if (state.stopped) return 'stop';
      // The screen's entry action runs before its page shows the variables.
      if (isAction(control.entry)) execute(control.entry);
      return new Promise(function (resolve) {
        screen = {
          id: id,
          control: control,
          messages: messages,
          window: null,
          answered: false,
          attempt: 1,
          timer: null,
          shownAt: Date.now(),
          done: resolve
        };
        var shown = screen;
        state.current = id;
        state.attempt = 1;
        state.variables.RTC = control.attempts;
        state.visited.push(id);
        state.waiting = false;
        setDateVariables();
        win.location.replace(folder + 'text.html');
        // Pages of older versions never call frameInit(): the player takes them when they have
        // loaded.
        var frame = null;
        try {
          frame = win.frameElement;
        } catch (e) {
          frame = null;
        }
        if (frame) {
          frame.addEventListener('load', function () {
            if (screen === shown && !shown.window && !shown.answered) player.registerScreen(frame.contentWindow);
          }, { once: true });
        }
        refreshPanel();
      });
    }

    function setDateVariables() {
      var now = new Date();
      state.variables.YER = now.getFullYear();
      state.variables.MON = now.getMonth() + 1;
      state.variables.DAY = now.getDate();
      state.variables.WEK = now.getDay();
      state.variables.APM = now.getHours() < 12 ? 0 : 1;
    }

    // Starts the time limit of the screen's answer ("WT", seconds) when time is controlled; true
    // when no time is left at all (a test's time scale of 0), so the screen never waits.
    function startTimer() {
      var wait = screen.control.wait;
      if (!state.timeControl || !(wait > 0)) return false;
      var timed = screen;
      var attempt = screen.attempt;
      timed.timer = setTimeout(function () {
        timed.timer = null;
        if (screen !== timed || timed.answered || timed.attempt !== attempt || !timed.window || state.stopped) return;
        notice(timed.id + ': the time to answer has run out');
        settle(timed.window.document, collectAnswers(timed.window.document, null), true);
      }, wait * 1000 * state.timeScale);
      return state.timeScale === 0;
    }

    function stopTimer() {
      if (screen && screen.timer !== null) {
        clearTimeout(screen.timer);
        screen.timer = null;
      }
    }

    // The value of one answer control (all elements of one name).
    function controlValue(elements) {
      var first = elements[0];
      var tag = first.tagName.toUpperCase();
      if (tag === 'SELECT') {
        var chosen = [];
        for (var i = 0; i < first.options.length; ++i) {
          if (first.options[i].selected) chosen.push(first.options[i].value);
        }
        return chosen.join(',');
      }
      if (tag === 'INPUT' && (first.type === 'radio' || first.type === 'checkbox')) {
        var values = [];
        for (var k = 0; k < elements.length; ++k) {
          if (elements[k].checked) values.push(elements[k].value);
        }
        return first.type === 'radio' ? (values[0] || '') : values.join(',');
      }
      if (tag === 'INPUT' || tag === 'TEXTAREA') return first.value;
      return '';
    }

    // The learner's answers in list order: controls "m_<form>_<n>" and "m_<form>_<n>_<k>" by n,
    // then k, one per answer column of the learning-control file at least; the click answer last.
    function collectAnswers(doc, click) {
      var groups = {};
      var order = [];
      var all = doc.querySelectorAll('[name]');
      for (var i = 0; i < all.length; ++i) {
        var name = all[i].getAttribute('name');
        var m = /^m_([0-9]+)_([0-9]+)(?:_([0-9]+))?$/.exec(name);
        if (!m) continue;
        if (!groups[name]) {
          groups[name] = { n: parseInt(m[2], 10), k: m[3] ? parseInt(m[3], 10) : 0, elements: [] };
          order.push(name);
        }
        groups[name].elements.push(all[i]);
      }
      order.sort(function (a, b) {
        return groups[a].n - groups[b].n || groups[a].k - groups[b].k;
      });
      var values = order.map(function (name) {
        return controlValue(groups[name].elements);
      });
      while (values.length < screen.control.columns.length) values.push('');
      if (screen.control.click) values.push(click === null ? '' : click);
      return values;
    }

    // The number of the response category an expected answer's category character counts into
    // (C01-C16), or 0: the digits 1-9 and 0 (10), the letters a-f (11-16).
    function categoryNumber(c) {
      if (c >= '1' && c <= '9') return c.charCodeAt(0) - 48;
      if (c === '0') return 10;
      if (c >= 'a' && c <= 'f') return c.charCodeAt(0) - 97 + 11;
      return 0;
    }

    function two(n) {
      return (n < 10 ? '0' : '') + n;
    }

    // Judges the answers: the category of each (the first flag of the first expected answer whose
    // text equals it; "N" for no answer, "Z" for any other), and counts them: the scores into SCR,
    // the column's points into ALP, the goals' questions and correct answers (Q, G, P), the
    // response categories (C), and the actions of the expected answers met.
    function judge(values) {
      var listed = screen.control.columns.length;
      var categories = [];
      var v = state.variables;
      for (var i = 0; i < values.length; ++i) {
        var column = null;
        if (screen.control.click && i === values.length - 1) column = screen.control.click;
        else if (i < listed) column = screen.control.columns[i];
        var expected = column ? column.expected : [];
        var category = values[i] === '' ? 'N' : 'Z';
        var met = null;
        if (values[i] !== '') {
          for (var k = 0; k < expected.length; ++k) {
            if (expected[k].text === values[i]) {
              met = expected[k];
              // A blank category is written "-" in conditions.
              category = met.flags.charAt(0) === ' ' ? '-' : met.flags.charAt(0);
              break;
            }
          }
        }
        categories.push(category);
        if (!column) continue;
        if (met) v.SCR = Number(v.SCR) + met.value;
        var best = 0;
        for (var b = 0; b < expected.length; ++b) best = Math.max(best, expected[b].value);
        v.ALP = Number(v.ALP) + best;
        for (var g = 0; g < 2; ++g) {
          var goal = column.goals[g];
          if (!(goal >= 1 && goal <= 16)) continue;
          v['Q' + two(goal)] = Number(v['Q' + two(goal)]) + 1;
          if (category === 'C' || category === 'R') v['G' + two(goal)] = Number(v['G' + two(goal)]) + 1;
          v['P' + two(goal)] = Math.floor(Number(v['G' + two(goal)]) * 100 / Number(v['Q' + two(goal)]));
        }
        var counted = categoryNumber(category);
        if (counted > 0) v['C' + two(counted)] = Number(v['C' + two(counted)]) + 1;
        if (met && isAction(met.action)) execute(met.action);
      }
      if (Number(v.ALP) > 0) v.PSC = Math.floor(Number(v.SCR) * 100 / Number(v.ALP));
      return categories;
    }

    function showMessage(doc, number, kind) {
      if (!(number > 0)) return;
      var text = screen.messages[number];
      if (text === undefined) {
        warnRun(screen.id + ': message ' + number + ' is not in kr.msg');
        return;
      }
      state.messages.push({ screen: screen.id, number: number, text: text, kind: kind });
      var place = doc ? doc.getElementById('yelvomsg') : null;
      if (place) place.textContent = text;
    }

    // Judges an answer and follows the first decision row that holds: a row with the retry mark
    // while attempts are left shows its message before a retry and lets the learner answer again
    // (nothing of the answer is counted); otherwise the answer is counted, the row's final message
    // shown, its action run, and the screen is done.
    function settle(doc, values, timeUp) {
      stopTimer();
      var control = screen.control;
      var saved = JSON.parse(JSON.stringify(state.variables));
      var categories = judge(values);
      var answer = { categories: categories, timeUp: timeUp, attempt: screen.attempt };
      state.answer = answer;
      var row = null;
      for (var i = 0; i < control.decisions.length && !row; ++i) {
        if (conditionHolds(control.decisions[i].condition, answer, state.variables)) row = control.decisions[i];
      }
      if (row && row.retry && screen.attempt < control.attempts) {
        state.variables = saved;
        showMessage(doc, row.before, 'retry');
        screen.attempt += 1;
        state.attempt = screen.attempt;
        state.variables.RTC = control.attempts - screen.attempt + 1;
        state.serial += 1;
        state.waiting = !startTimer();
        refreshPanel();
        return;
      }
      var seconds = timeUp ? control.wait : Math.round((Date.now() - screen.shownAt) / 1000);
      state.variables.TIM = Number(state.variables.TIM) + seconds;
      state.variables.TFC = Number(state.variables.TFC) + 1;
      if (row) {
        showMessage(doc, row.final, 'final');
        if (isAction(row.action)) execute(row.action);
      }
      screen.answered = true;
      state.waiting = false;
      refreshPanel();
      screen.done('next');
    }

    // ---- Walking the script ----

    // The run is a stack of screen-group frames { flow, entries, index, base, history, jump }:
    // `entries` the flow's entries in playing order, `history` the entries shown (for going back),
    // `jump` set on the first frame of a course jumped to. Every step answers GO (go on), STOP (the
    // run stops here) or END (the course has ended).
    var GO = 'go';
    var STOP = 'stop';
    var END = 'end';
    var stack = [];

    function newFrame(flow, base, jump) {
      var entries = flow.entries.slice();
      if (flow.random) {
        // Screens without conditions change places among themselves (the places keep their row
        // numbers); with a number only that many are shown. Everything else stays.
        var places = [];
        for (var i = 0; i < entries.length; ++i) {
          if (entries[i].kind === 'screen' && !entries[i].arms) places.push(i);
        }
        var picked = places.map(function (p) {
          return entries[p];
        });
        for (var k = picked.length - 1; k > 0; --k) {
          var r = Math.floor(Math.random() * (k + 1));
          var t = picked[k];
          picked[k] = picked[r];
          picked[r] = t;
        }
        var shown = flow.randomCount > 0 ? Math.min(flow.randomCount, picked.length) : picked.length;
        for (var n = 0; n < places.length; ++n) {
          var number = entries[places[n]].number;
          entries[places[n]] = n < shown ? Object.assign({}, picked[n], { number: number })
                                         : { kind: 'skip', number: number, word: '', name: '', arms: null };
        }
      }
      return { flow: flow, entries: entries, index: 0, base: base, history: [], jump: !!jump };
    }

    function entryIndexOfNumber(frame, number) {
      for (var i = 0; i < frame.entries.length; ++i) {
        if (frame.entries[i].number === number) return i;
      }
      return -1;
    }

    function endFlow() {
      stack.pop();
      return stack.length === 0 ? END : GO;
    }

    // Shows a screen of the top frame; 'back' moves the frame to the screen shown before.
    async function showEntryScreen(frame, name) {
      var outcome = await showScreen(name, frame.base, false);
      if (outcome === 'stop') return STOP;
      if (outcome === 'back') {
        frame.index = frame.history.pop();
        return 'back';
      }
      return GO;
    }

    // Shows an arm's or a row's item: a screen, a sub screen group or a course jump.
    async function runItem(frame, kind, name) {
      if (kind === 'screen') {
        var shown = await showEntryScreen(frame, name);
        return shown === 'back' ? 'back' : shown;
      }
      if (kind === 'flow') return callFlow(name, frame.base, false);
      if (kind === 'course') return jumpToCourse(frame, name);
      return GO;
    }

    // Runs a sub screen group to its end; the caller goes on after it.
    async function callFlow(key, base, jump) {
      var flow = await loadFlow(key, base);
      if (!flow) {
        warnRun('screen group ' + key + ' cannot be read: it is passed over');
        return GO;
      }
      var depth = stack.length;
      stack.push(newFrame(flow, base, jump));
      if (!(await startAt(stack[stack.length - 1], 0))) return STOP;
      return runFrames(depth);
    }

    // A course jump: the target course (a folder beside this course, named in the [succeed]
    // section of course.cap) plays its main screen group with the same variables; a "Ret" there
    // comes back after the jump, its end ends the course.
    async function jumpToCourse(frame, id) {
      var cap = await loadCap(frame.base);
      var entry = cap && cap.SUCCEED ? cap.SUCCEED[id.toUpperCase()] : undefined;
      var folder = entry === undefined ? '' : entry.split(':')[0].trim();
      if (!folder) {
        warnRun('course jump ' + id + ' names no course in course.cap: it is passed over');
        return GO;
      }
      var base = new URL('../' + encodeURIComponent(folder) + '/', frame.base).href;
      var target = await loadCap(base);
      var main = target && target.COMMON ? (target.COMMON.MAIN || '') : '';
      main = main.replace(/\.flw$/i, '');
      if (!main) {
        warnRun('course jump ' + id + ': the course ' + folder + ' cannot be read: it is passed over');
        return GO;
      }
      notice('course jump ' + id + ' to ' + folder);
      return callFlow(main, base, true);
    }

    // Positions a frame at row `number` (0 or 1: after the start), running the entry action and
    // presenting the start page first when the screen group has one and titles are presented.
    async function startAt(frame, number) {
      var at = number > 1 ? entryIndexOfNumber(frame, number) : -1;
      if (number > 1 && at < 0) warnRun(frame.flow.key + ': no row ' + number + ': the screen group starts at its beginning');
      var first = frame.entries[0];
      var hasStart = !!first && first.kind === 'start';
      frame.index = at >= 0 ? at : (hasStart ? 1 : 0);
      if (hasStart && isAction(first.action)) execute(first.action);
      if (hasStart && first.word.toUpperCase() === 'STARTD' && state.titles) {
        return (await showScreen('t' + frame.flow.key.substring(1), frame.base, true)) !== 'stop';
      }
      return true;
    }

    // Steps until the stack is back to `depth` frames (GO), or the run stopped or ended.
    async function runFrames(depth) {
      while (stack.length > depth) {
        var outcome = await step();
        if (state.stopped) return STOP;
        if (outcome !== GO) return outcome;
      }
      return GO;
    }

    // Applies an arm's return field; the natural continuation is the entry after the branching one.
    async function afterArm(frame, ret, natural) {
      var m = /^([^:]*):(-?[0-9]*)$/.exec(ret);
      var word = m ? m[1] : ret;
      var number = m ? parseInt(m[2], 10) || 0 : 0;
      if (word === '' || word === 'NULL') {
        frame.index = natural;
        return GO;
      }
      if (word === 'Ret') {
        if (number > 0) notice(frame.flow.key + ': the return number ' + number + ' is not used');
        return endFlow();
      }
      if (word === 'Fin') {
        stack.length = 0;
        return END;
      }
      if (word.charAt(0) === 'G') {
        var key = 'f' + word.substring(1);
        var flow = await loadFlow(key, frame.base);
        if (!flow) {
          warnRun('screen group ' + key + ' cannot be read: the run goes on after the branch');
          frame.index = natural;
          return GO;
        }
        var next = newFrame(flow, frame.base, frame.jump);
        stack[stack.length - 1] = next;
        return (await startAt(next, number)) ? GO : STOP;
      }
      if (!m && /^[0-9]+$/.test(word)) {
        var at = entryIndexOfNumber(frame, parseInt(word, 10));
        if (at >= 0) {
          frame.index = at;
          return GO;
        }
      }
      warnRun(frame.flow.key + ': return "' + ret + '" is not understood: the run goes on after the branch');
      frame.index = natural;
      return GO;
    }

    // Takes arm k of a branching entry: its execute text, its item, then its return. The first arm
    // continues on the main line.
    async function takeArm(frame, entry, k, natural, runExecute) {
      var arm = entry.arms[k];
      if (runExecute && arm.execute) execute(arm.execute);
      var outcome = await runItem(frame, arm.kind, arm.item);
      if (outcome === 'back') return GO;
      if (outcome !== GO) return outcome;
      return afterArm(frame, k === 0 ? 'NULL' : arm.ret, natural);
    }

    function choose(frame, entry, natural) {
      for (var k = 0; k < entry.arms.length; ++k) {
        if (conditionHolds(entry.arms[k].expression, state.answer, state.variables)) {
          return takeArm(frame, entry, k, natural, true);
        }
      }
      warnRun(frame.flow.key + ': no condition of ' + (entry.name || entry.word) + ' holds: the run goes on');
      frame.index = natural;
      return GO;
    }

    async function step() {
      var frame = stack[stack.length - 1];
      if (frame.index >= frame.entries.length) return endFlow();
      var entry = frame.entries[frame.index];
      var natural = frame.index + 1;
      switch (entry.kind) {
        case 'screen': {
          var here = frame.index;
          var shown = await showEntryScreen(frame, entry.name);
          if (shown === 'back') return GO;
          if (shown !== GO) return shown;
          frame.history.push(here);
          if (entry.arms) return choose(frame, entry, natural);
          frame.index = natural;
          return GO;
        }
        case 'branch':
          return choose(frame, entry, natural);
        case 'flow': {
          frame.index = natural;
          return callFlow(entry.name, frame.base, false);
        }
        case 'course':
          frame.index = natural;
          return jumpToCourse(frame, entry.name);
        case 'skip':  // a screen a random screen group does not show this time
          frame.index = natural;
          return GO;
        case 'end':
          if (isAction(entry.action)) execute(entry.action);
          if (entry.word.toUpperCase() === 'ENDD' &&
              (await showScreen('e' + frame.flow.key.substring(1), frame.base, true)) === 'stop') {
            return STOP;
          }
          if (frame.jump) {
            // The end of a course jumped to is the end of the course.
            stack.length = 0;
            return END;
          }
          return endFlow();
        default:  // the start row
          frame.index = natural;
          return GO;
      }
    }

    // One run from the start value: "1" the beginning, "n" the row n of the main line, "n m" the
    // item reached through condition m of row n.
    async function runOnce() {
      state.variables = newVariables();
      state.answer = { categories: [], timeUp: false, attempt: 1 };
      stack = [];
      var flow = await loadFlow(state.startKey, home);
      if (!flow) {
        state.stopped = true;
        notice('screen group ' + state.startKey + ' cannot be read: nothing to play');
        return STOP;
      }
      var frame = newFrame(flow, home, false);
      stack.push(frame);
      var n = state.startValue.length > 0 ? state.startValue[0] : 1;
      var m = state.startValue.length > 1 ? state.startValue[1] : 0;
      var at = n > 1 || m > 0 ? entryIndexOfNumber(frame, n) : -1;
      if (m > 0) {
        var entry = at >= 0 ? frame.entries[at] : null;
        if (entry && entry.arms && m <= entry.arms.length) {
          var outcome = await takeArm(frame, entry, m - 1, at + 1, false);
          if (state.stopped) return STOP;
          return outcome === GO ? runFrames(0) : outcome;
        }
        warnRun(flow.key + ': no condition ' + m + ' at row ' + n + ': the run starts at the beginning');
        n = 1;
      } else if (n > 1 && at < 0) {
        warnRun(flow.key + ': no row ' + n + ': the run starts at the beginning');
        n = 1;
      }
      if (!(await startAt(frame, n))) return STOP;
      return runFrames(0);
    }

    // Runs the course; at its end it starts again when the page asks for that ("End Restart").
    async function play() {
      for (;;) {
        var outcome = await runOnce();
        if (outcome !== END || state.stopped) return;
        if (!state.restart) {
          state.finished = true;
          notice('the course has ended');
          return;
        }
        notice('the course has ended: it starts again');
      }
    }

    function readParams() {
      var applets = document.getElementsByTagName('applet');
      var applet = null;
      for (var i = 0; i < applets.length && !applet; ++i) {
        if (applets[i].getAttribute('TolvexCAI') === 'S') applet = applets[i];
      }
      if (!applet) return false;
      var params = applet.getElementsByTagName('param');
      for (var k = 0; k < params.length; ++k) {
        var name = params[k].getAttribute('name') || '';
        var value = params[k].getAttribute('value') || '';
        if (name === 'Title presentation') {
          if (value.toLowerCase() === 'false') state.titles = false;
        } else if (name === 'End Restart') {
          state.restart = value.toLowerCase() === 'true';
        } else if (name === 'Time control') {
          state.timeControl = value.toLowerCase() !== 'false';
        }
        if (!(name in state.params)) state.params[name] = value;
      }
      var start = (state.params['Start frame'] || '').trim().split(/\s+/);
      state.startKey = start[0] || '';
      state.startValue = start.slice(1).map(function (t) {
        return parseInt(t, 10);
      }).filter(function (v) {
        return v >= 0;
      });
      return state.startKey !== '';
    }

    // The screen on show goes on without further answers (the next button of the panel and the
    // calls of older pages).
    function goOn(click) {
      if (screen && screen.window && !screen.answered && !state.stopped) {
        player.answer(screen.window, click === undefined ? null : String(click));
      }
    }

    // Goes back to the screen shown before, where the screen group allows it.
    function goBack() {
      var frame = stack.length > 0 ? stack[stack.length - 1] : null;
      if (!screen || screen.answered || !frame) return;
      if (!frame.flow.backPermit) {
        notice(frame.flow.key + ' does not let the learner go back');
        return;
      }
      if (frame.history.length === 0) {
        notice('there is no screen to go back to');
        return;
      }
      stopTimer();
      screen.answered = true;
      state.waiting = false;
      screen.done('back');
    }

    var player = {
      getSstV: function (name) {
        var key = String(name).trim().toUpperCase();
        if (!(key in state.variables)) {
          warnRun('getSstV: no variable "' + name + '"');
          return '';
        }
        return String(state.variables[key]);
      },
      SetSstV: function (name, value) {
        var key = String(name).trim().toUpperCase();
        if (!(key in state.variables)) {
          warnRun('SetSstV: no variable "' + name + '"');
          return;
        }
        var text = value === undefined || value === null ? '' : String(value);
        state.variables[key] = /^-?[0-9]+$/.test(text.trim()) ? parseInt(text, 10) : text;
        refreshPanel();
      },
      registerScreen: function (win) {
        if (!screen || screen.answered || screen.window) return;
        screen.window = win;
        state.serial += 1;
        state.waiting = !startTimer();
        refreshPanel();
      },
      answer: function (win, click) {
        if (!screen || screen.answered || screen.window !== win || state.stopped) return;
        state.waiting = false;
        settle(win.document, collectAnswers(win.document, click), false);
      },
      recordCall: function (name, args) {
        state.calls.push({ name: name, args: args });
        refreshPanel();
      },
      // What older pages call: the start page's Start(), the next and back links, an answer.
      Start: function () {
        goOn();
      },
      NextScreen: function () {
        goOn();
      },
      Go: function () {
        goOn();
      },
      PrevScreen: function () {
        goBack();
      },
      Answer: function (n) {
        goOn(n === undefined || n === null ? '' : n);
      },
      Send: function (n) {
        goOn(n === undefined || n === null ? '' : n);
      },
      systemButton: function (which) {
        if (which === 'next') {
          if (screen && screen.window && !screen.answered && typeof screen.window.decisionAnswer === 'function') {
            screen.window.decisionAnswer(0);
          } else {
            goOn();
          }
        } else if (which === 'exit') {
          if (!state.finished && !state.stopped) {
            state.stopped = true;
            notice('the run was ended by the exit button');
            if (screen && !screen.answered) {
              stopTimer();
              screen.answered = true;
              screen.done('stop');
            }
          }
        } else {
          goBack();
        }
      },
      // What tests and the panel read: copies, so nothing outside changes the run.
      report: function () {
        return JSON.parse(JSON.stringify({
          params: state.params,
          visited: state.visited,
          variables: state.variables,
          calls: state.calls,
          messages: state.messages,
          notices: state.notices,
          warnings: state.warnings,
          categories: state.answer.categories,
          timeUp: state.answer.timeUp,
          current: state.current,
          attempt: state.attempt,
          serial: state.serial,
          waiting: state.waiting,
          finished: state.finished,
          stopped: state.stopped
        }));
      }
    };
    document.TolvexCAI = player;

    window.addEventListener('load', function () {
      if (!readParams()) {
        state.stopped = true;
        notice('the page has no player applet with a "Start frame": nothing to play');
        return;
      }
      play().catch(function (e) {
        state.stopped = true;
        if (window.console) console.error(LOG + 'the run failed: ' + (e && e.message ? e.message : e));
      });
    });
  }

  if (window.top === window) {
    installPlayer();
  } else {
    installPageFunctions();
    installPanelFunctions();
  }
})();
