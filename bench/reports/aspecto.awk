# CSV (;) of Quadro II rows -> flat ODS with the printed report's look: 5 pt text, rows 8.2 pt
# apart, the unit in a wide first column and 20 figures across A4 landscape, about 40 rows a page.
BEGIN {
  FS = ";"
  print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
  print "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">"
  print "<office:font-face-decls><style:font-face style:name=\"Liberation Sans\" svg:font-family=\"'Liberation Sans'\" xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\"/></office:font-face-decls>"
  print "<office:styles><style:default-style style:family=\"table-cell\"><style:text-properties style:font-name=\"Liberation Sans\" fo:font-size=\"5pt\"/></style:default-style></office:styles>"
  print "<office:automatic-styles>"
  print "<number:number-style style:name=\"N2\"><number:number number:decimal-places=\"2\" number:min-integer-digits=\"1\"/></number:number-style>"
  print "<number:number-style style:name=\"N6\"><number:number number:decimal-places=\"6\" number:min-integer-digits=\"1\"/></number:number-style>"
  print "<style:style style:name=\"c2\" style:family=\"table-cell\" style:data-style-name=\"N2\"/>"
  print "<style:style style:name=\"c6\" style:family=\"table-cell\" style:data-style-name=\"N6\"/>"
  print "<style:style style:name=\"co1\" style:family=\"table-column\"><style:table-column-properties style:column-width=\"111pt\"/></style:style>"
  print "<style:style style:name=\"co2\" style:family=\"table-column\"><style:table-column-properties style:column-width=\"34.7pt\"/></style:style>"
  print "<style:style style:name=\"ro\" style:family=\"table-row\"><style:table-row-properties style:row-height=\"8.22pt\" style:use-optimal-row-height=\"false\"/></style:style>"
  print "<style:page-layout style:name=\"pl\"><style:page-layout-properties fo:page-width=\"842pt\" fo:page-height=\"595pt\" style:print-orientation=\"landscape\" fo:margin-top=\"258pt\" fo:margin-bottom=\"14pt\" fo:margin-left=\"14pt\" fo:margin-right=\"14pt\"/><style:header-style/><style:footer-style/></style:page-layout>"
  print "<style:style style:name=\"ta\" style:family=\"table\" style:master-page-name=\"Default\"/>"
  print "</office:automatic-styles>"
  print "<office:master-styles><style:master-page style:name=\"Default\" style:page-layout-name=\"pl\"><style:header style:display=\"false\"/><style:footer style:display=\"false\"/></style:master-page></office:master-styles>"
  print "<office:body><office:spreadsheet><table:table table:name=\"Quadro II\" table:style-name=\"ta\">"
  print "<table:table-column table:style-name=\"co1\"/><table:table-column table:style-name=\"co2\" table:number-columns-repeated=\"20\"/>"
}
{
  printf "<table:table-row table:style-name=\"ro\"><table:table-cell office:value-type=\"string\"><text:p>%s</text:p></table:table-cell>", $1
  for (i = 2; i <= NF; i++)
    printf "<table:table-cell table:style-name=\"%s\" office:value-type=\"float\" office:value=\"%s\"/>", (i == 13 ? "c6" : "c2"), $i
  print "</table:table-row>"
}
END { print "</table:table></office:spreadsheet></office:body></office:document>" }
