package demo;
/** Documentation
 * of the class. */
public class Sample {
    /* plain block */
    private final String s = "a\"b";
    private char c = 'x';
    public static void main(String[] args) {
        long n = 0x1FL + 3.14f; // end
        @SuppressWarnings("unused") int $dollar = 1;
    }
}
