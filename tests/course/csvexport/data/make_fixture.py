#!/usr/bin/env python3
# Writes the fixture course of the CSV export tests (course1/) from the readable description below.
# The files are committed; run this again only to change the fixture, then update the expected CSV
# files in expected/ by hand.
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
COURSE = os.path.join(HERE, "course1")


def sj(text):
    return text.encode("cp932")


def write(rel, data):
    path = os.path.join(COURSE, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def text_file(rel, text):
    write(rel, sj(text).replace(b"\n", b"\r\n"))


def chunk(tag, body):
    return tag + struct.pack(">I", len(body)) + body


def u16(n):
    return struct.pack(">H", n)


def qcai(code):
    body = b"\x01" + code + b"\x00"
    return chunk(b"QCAI", body + b"\x00" * (17 - len(body)))


def frme(records):
    return b"FRME" + struct.pack(">I", 2 + len(records)) + b"\x00\x00" + records


def pr(text):
    data = sj(text) + b"\x00"
    return b"PR" + u16(len(data)) + data


def answer(category, match, status, score, text, comment=None):
    data = category + match + status + bytes([score]) + sj(text) + b"\x00"
    if comment is not None:
        data += b"C" + b"\x00\x00\x00" + sj(comment) + b"\x00"
    return u16(len(data)) + data


def ctrl(subrecords, answers):
    ex = b"EX" + b"\x00\x00" + struct.pack(">I", 0) + bytes([len(answers)]) + b"".join(answers)
    body = subrecords + ex
    return b"CTRL" + struct.pack(">I", len(body)) + b"\x00" + body


def decision(condition, ms=None, me=None, sy=False, cm=None):
    data = sj(condition) + b"\x00"
    if ms is not None:
        data += b"MS" + bytes([ms])
    if me is not None:
        data += b"ME" + bytes([me])
    if sy:
        data += b"SY"
    if cm is not None:
        text = sj(cm) + b"\x00"
        data += b"CM" + u16(len(text)) + text
    return u16(len(data)) + data


def deci(rows):
    return b"DECI" + struct.pack(">I", 0) + bytes([len(rows)]) + b"".join(rows)


# The course header: two screen groups walked from f0000001, two curriculum sections.
text_file("course.cap", """[COMMON]
COURSE=算数の基礎
MAIN=f0000001
AUTHOR=山田
ORGANNAME=東小学校
TIME=30
SCREEN=800x600
YELVONUM=2
[YELVO1]
SCHOOL=小学校
SUBJECT=算数
GRADE=3
CODE=JP200303010228
DETAIL1=数と計算
DETAIL2=0
DETAIL3=かけ算
[YELVO2]
SCHOOL=中学校
SUBJECT=国語
GRADE=2
CODE=JP300102000000
""")
write("outline.txt", sj("足し算とかけ算の練習です。"))

# The main screen group: a screen, a sub group used twice (as an item and from a branch), a
# branch, a group that calls itself, a screen; then goals, categories and variable explanations.
text_file("f0000001.flw", """       0\tStart\tようこそ
       1\td0000001\t導入
       2\tf0000002\tサブ群
       3\tB\t2\t分かれ道
正解\t1\td0000002\t問題1
不正解\t2\tf0000002\tサブ群
       4\tf0000003\t自己呼出
       5\td0000003\t確認
       6\tEnd\tおわり
G01\t\t\t足し算ができる
G02 かけ算ができる
G1\t短すぎる
G001\t長すぎる
C01\t計算ミス
F01,合格フラグ
I01,理解度
I57,範囲外
U05,
D01,日数
""")
text_file("f0000002.flw", """       0\tStart\tサブ入口
       1\td0000002\t問題1
       2\tEnd
""")
text_file("f0000003.flw", """       0\tStart
       1\tf0000003\t自己呼出
       2\tEnd\t自己出口
""")

# A screen without questions; its page title tag is in lower case.
write("d0000001/frame.scn", qcai(b"A001") + frme(
    b"BLA" + pr('はじめに "説明"') + b"PO" + u16(10) + b"WT" + u16(5) + b"TM\x00" + b"BX" + b"LV\x00\x01" + b"PD"
    + b"ZZ" + u16(3) + b"abc"))
text_file("d0000001/text.html", "<html><head><title>Intro Page</title></head>\n<body></body></html>\n")

# A screen with two questions: one decision row, a column with three expected answers and one
# with none.
write("d0000002/frame.scn", qcai(b"B002") + frme(
    b"BLB" + b"QN\x02" + b"CN\x03" + b"TM\x05"
    + ctrl(b"SP\x0a" + b"MD\x05" + b"PS1" + b"GL\x01\x02",
           [answer(b"A", b"1", b" ", 10, "12", "正解です"),
            answer(b"B", b"0", b"7", 0, "21"),
            answer(b"C", b" ", b"0", 5, '1"2', '引用"あり')])
    + ctrl(b"MD\x01" + b"PS " + b"GL\x00\x03", [])
    + deci([decision("正解", ms=1, me=2, sy=True, cm="ほめる")])))
text_file("d0000002/text.html", "<HTML><HEAD><TITLE>問題1</TITLE></HEAD></HTML>\n")
text_file("d0000002/kr.msg", '1,よく"できました"\n2, もう一度\n')

# A screen with one question, two decision rows (comments of one and of three characters) and
# a message number that no message file holds.
write("d0000003/frame.scn", qcai(b"C003") + frme(
    b"QN\x01" + pr("確認問題")
    + ctrl(b"SP\x02" + b"MD\x06" + b"PS5" + b"GL\x31\x05", [answer(b"A", b"3", b"1", 2, "おわり")])
    + deci([decision("A", cm="x"), decision("B", ms=3, cm="要復習")])))
text_file("d0000003/text.html", "<html>\n<TITLE>確認</TITLE>\n</html>\n")

# A screen folder without a learning-control file.
text_file("d0000004/text.html", "<TITLE>空</TITLE>\n")

# Not screens: an upper-case "D" folder and a file whose name begins with "d".
write("D0000009/frame.scn", qcai(b"Z009") + frme(b"QN\x00"))
text_file("d_notes.txt", "memo\n")
# Counted in the course size; the folder with a dot in its name is not.
write("common/style.css", b"body{}\n")
write("img.old/big.bin", b"\x00" * 1000)
