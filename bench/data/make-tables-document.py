#!/usr/bin/env python3
# Writes tables-document.rtf: 26 A4 pages (as LibreOffice lays them out) of Latin and Chinese
# paragraphs with a table of four rows and three columns after every third paragraph.
# LibreOffice turns it into the Word document the import benchmark opens:
#   python3 make-tables-document.py && soffice --headless --convert-to doc tables-document.rtf
import random

random.seed(7)


def gbk(text):
    return ''.join("\\'%02x" % b for b in text.encode('gbk'))


out = [r"{\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\froman\fcharset0 Times New Roman;}"
       r"{\f1\fnil\fcharset134 " + gbk("宋体") + r";}}"
       r"\paperw11906\paperh16838\margl1134\margr1134\margt1440\margb1440"]
words = "board page table import layout text paragraph word document office".split()
for i in range(195):
    out.append(r"\pard\f0\fs24 " + ' '.join(random.choice(words) for _ in range(60)) +
               r" \f1 " + gbk("中文段落测试") + r"\par")
    if i % 3 == 2:
        for r in range(4):
            out.append(r"\trowd\cellx2000\cellx4000\cellx6000\pard\intbl a%d\cell b%d\cell "
                       r"c%d\cell\row" % (r, r, r))
        out.append(r"\pard\par")
out.append("}")
with open('tables-document.rtf', 'w') as f:
    f.write('\n'.join(out))
