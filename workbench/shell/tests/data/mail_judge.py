# An independent reading of a composed support mail: python's own e-mail
# parser. Usage: mail_judge.py MESSAGE EXPECTED_NAME_FILE ATTACHED_BYTES_FILE
# Prints each fault found and exits 1 when there is any.
import email
import email.policy
import sys
from email.header import decode_header, make_header

raw = open(sys.argv[1], 'rb').read()
want = open(sys.argv[2], encoding='utf-8').read()
payload = open(sys.argv[3], 'rb').read()
faults = []
if not raw.isascii():
    faults.append('the message holds raw 8-bit bytes')
msg = email.message_from_bytes(raw, policy=email.policy.default)
for part in msg.walk():
    for key, value in part.items():
        if '\r' in str(value) or '\n' in str(value):
            faults.append('header %s holds a line break: %r' % (key, str(value)))
    if part.defects:
        faults.append('defects: %r' % (part.defects,))
if msg.get_all('Bcc'):
    faults.append('a Bcc header exists')
if msg['Subject'] != 'UserSupport':
    faults.append('subject %r' % (msg['Subject'],))
attachments = list(msg.iter_attachments())
texts = [p for p in msg.iter_parts() if p.get_content_type() == 'text/plain']
# The message's lines end with CR LF, which the text keeps as it is read.
if len(texts) != 1 or texts[0].get_content().replace('\r\n', '\n') != 'Текст обращения\n':
    faults.append('text part %r' % ([t.get_content() for t in texts],))
if len(attachments) != 1:
    faults.append('%d attachments' % len(attachments))
else:
    a = attachments[0]
    if a.get_filename() != want:
        faults.append('filename %r, expected %r' % (a.get_filename(), want))
    name = str(make_header(decode_header(a.get_param('name') or '')))
    if name != want:
        faults.append('name %r, expected %r' % (name, want))
    if str(a['Content-Description']) != 'Attached file: ' + want:
        faults.append('description %r' % (str(a['Content-Description']),))
    if a.get_content() != payload:
        faults.append('the attached bytes differ')
for f in faults:
    print(f)
sys.exit(1 if faults else 0)
